#pragma once

#include "frontdesk/rental/returnsgifts.h"
#include "frontdesk/rental/ui/linereasondialog.h"

class QLineEdit;

namespace quorvel {

// The return dialog: takes back a quantity of one line as a negative line.
class TFormtdgl : public LineReasonDialog {
    Q_OBJECT
public:
    TFormtdgl(const AppContext &context, const ReturnForm &form, QWidget *parent = nullptr);

    // Shows the dialog modally; true when the return was written.
    static bool run(const AppContext &context, const ReturnForm &form, QWidget *parent);

    void confirm(); // "确定"

private:
    ReturnForm m_form;

    QLineEdit *m_reallsh = nullptr; // Edit6, hidden
};

} // namespace quorvel
