#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/returnsgifts.h"

class QComboBox;
class QLineEdit;

namespace quorvel {

// The gift dialog: makes one line free, with the reason.
class TFormzsgl : public QDialog {
    Q_OBJECT
public:
    TFormzsgl(const AppContext &context, const GiftForm &form, QWidget *parent = nullptr);

    // Shows the dialog modally; true when the line was made free.
    static bool run(const AppContext &context, const GiftForm &form, QWidget *parent);

    void confirm(); // "确定"

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext m_context;
    GiftForm m_form;

    QLineEdit *m_item = nullptr; // Edit1
    QLineEdit *m_price = nullptr; // Edit2
    QLineEdit *m_quantity = nullptr; // Edit3
    QComboBox *m_reason = nullptr; // ComboBox1
    QLineEdit *m_boat = nullptr; // Edit4, hidden
    QLineEdit *m_iid = nullptr; // Edit5, hidden
};

} // namespace quorvel
