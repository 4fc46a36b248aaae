/*
 * Returns part or all of one consumption line. The dialog is built on LineReasonDialog with the
 * boat, line id, name, price, quantity and reason from the ReturnForm. The quantity is made
 * editable and numeric. confirm sends the boat, the line id, the quantity text and the chosen
 * reason to performReturn and passes the outcome to finish.
 */
#include "frontdesk/rental/ui/tformtdgl.h"

#include <QComboBox>
#include <QLineEdit>

#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormtdgl::TFormtdgl(const AppContext &context, const ReturnForm &form, QWidget *parent)
    : LineReasonDialog(context, u"Formtdgl"_s, u"退单管理"_s,
        {form.boatNumber, form.iid, form.itemName, form.priceText, form.quantity, form.reason}, parent)
    , m_form(form)
{
    // The quantity is unlocked here so the operator can return less than the whole line.
    quantityEdit()->setReadOnly(false);
    NumericKeyFilter::install(quantityEdit());
    m_reallsh = makeReadOnlyEdit(this, u"Edit6"_s, form.reallsh);
    m_reallsh->setVisible(false);
    setUp(u"退单项目名称"_s, u"退单原因"_s, [this] { confirm(); });
}

bool TFormtdgl::run(const AppContext &context, const ReturnForm &form, QWidget *parent)
{
    TFormtdgl dialog(context, form, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormtdgl::confirm()
{
    Outcome r;
    // On a database error finish is not called and the dialog stays open.
    if (!showingDbErrors([&] {
            r = performReturn(*context().db, *context().session,
                {m_form.boatNumber, m_form.iid, quantityEdit()->text(), reasonBox()->currentText()});
        }))
        return;
    finish(r);
}

} // namespace quorvel
