#pragma once

#include <memory>

#include "frontdesk/rental/opening.h"
#include "frontdesk/rental/ui/counterdialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

namespace Ui {
class TFormktxg;
}

namespace quorvel {

// The guest-data dialog of an open rental: slip number, waiter and guests.
class TFormktxg : public CounterDialog {
    Q_OBJECT
public:
    // Filled from the boat's current row.
    TFormktxg(const AppContext &context, const QString &boatNumber, QWidget *parent = nullptr);
    ~TFormktxg() override;

    // Shows the dialog modally; true when the data were saved.
    static bool edit(const AppContext &context, const QString &boatNumber, QWidget *parent);

    void save(); // "确定"

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormktxg> m_ui;
    bool m_shown = false;

    QLineEdit *m_slip = nullptr; // Edit1
    QLineEdit *m_bill = nullptr; // Edit2
    QLineEdit *m_name = nullptr; // Edit3
    QLineEdit *m_guests = nullptr; // Edit4
    QLineEdit *m_boat = nullptr; // Edit5
    QComboBox *m_waiter = nullptr; // ComboBox1
    QDateEdit *m_date = nullptr; // dtrq
    QTimeEdit *m_time = nullptr; // dtsj
};

} // namespace quorvel
