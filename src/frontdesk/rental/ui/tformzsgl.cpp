/*
 * Runs the gift dialog for one consumption line. The base dialog shows the line's boat, item,
 * price, quantity and reason, and confirm hands the boat, the line's iid and the chosen reason to
 * performGift, then finishes with the outcome it returns.
 */
#include "frontdesk/rental/ui/tformzsgl.h"

#include <QComboBox>

#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormzsgl::TFormzsgl(const AppContext &context, const GiftForm &form, QWidget *parent)
    : LineReasonDialog(context, u"Formzsgl"_s, u"赠送"_s,
        {form.boatNumber, form.iid, form.itemName, form.priceText, form.quantity, form.reason}, parent)
    , m_form(form)
{
    setUp(u"赠送项目名称"_s, u"赠送原因"_s, [this] { confirm(); });
}

bool TFormzsgl::run(const AppContext &context, const GiftForm &form, QWidget *parent)
{
    TFormzsgl dialog(context, form, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormzsgl::confirm()
{
    Outcome r;
    // When showingDbErrors reports false, confirm returns without calling finish.
    if (!showingDbErrors([&] {
            r = performGift(*context().db, {m_form.boatNumber, m_form.iid, reasonBox()->currentText()});
        }))
        return;
    finish(r); // nothing in the dialog can change a refusal
}

} // namespace quorvel
