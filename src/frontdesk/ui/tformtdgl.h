#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/returnsgifts.h"

class QComboBox;
class QLineEdit;

namespace quorvel {

// The return dialog: takes back a quantity of one line as a negative line.
class TFormtdgl : public QDialog {
    Q_OBJECT
public:
    TFormtdgl(const AppContext &context, const ReturnForm &form, QWidget *parent = nullptr);

    // Shows the dialog modally; true when the return was written.
    static bool run(const AppContext &context, const ReturnForm &form, QWidget *parent);

    void confirm(); // "确定"

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext m_context;
    ReturnForm m_form;

    QLineEdit *m_item = nullptr; // Edit1
    QLineEdit *m_price = nullptr; // Edit2
    QLineEdit *m_quantity = nullptr; // Edit3
    QComboBox *m_reason = nullptr; // ComboBox1
    QLineEdit *m_boat = nullptr; // Edit4, hidden
    QLineEdit *m_iid = nullptr; // Edit5, hidden
    QLineEdit *m_reallsh = nullptr; // Edit6, hidden
};

} // namespace quorvel
