#pragma once

#include <memory>

#include "frontdesk/rental/ui/counterdialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace Ui {
class TFormtc;
}

namespace quorvel {

// The package dialog: adds every item of a package to a boat, replacing its
// lines or after them.
class TFormtc : public CounterDialog {
    Q_OBJECT
public:
    TFormtc(const AppContext &context, const QString &boatNumber, QWidget *parent = nullptr);
    ~TFormtc() override;

    // Shows the dialog modally; true when the package was added.
    static bool run(const AppContext &context, const QString &boatNumber, QWidget *parent);

    void confirm(); // "确定"

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormtc> m_ui;
    bool m_shown = false;

    QLineEdit *m_boat = nullptr; // Edit1, hidden
    QComboBox *m_package = nullptr; // ComboBox1
    QRadioButton *m_overwrite = nullptr; // RadioButton1
    QRadioButton *m_append = nullptr; // RadioButton2
};

} // namespace quorvel
