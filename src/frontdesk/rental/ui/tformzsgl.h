#pragma once

#include "frontdesk/rental/returnsgifts.h"
#include "frontdesk/rental/ui/linereasondialog.h"

namespace quorvel {

// The gift dialog: makes one line free, with the reason.
class TFormzsgl : public LineReasonDialog {
    Q_OBJECT
public:
    TFormzsgl(const AppContext &context, const GiftForm &form, QWidget *parent = nullptr);

    // Shows the dialog modally; true when the line was made free.
    static bool run(const AppContext &context, const GiftForm &form, QWidget *parent);

    void confirm(); // "确定"

private:
    GiftForm m_form;
};

} // namespace quorvel
