/*
 * A counter dialog over one consumption line that collects a reason. It shows the item, price and
 * quantity read-only, an editable reason combo, and hidden boat and iid edits that carry the
 * line's identity. A subclass calls layOut with its own captions and extra hidden widgets. On
 * showing, the quantity box takes focus. finish turns an Outcome into accept, a return to the
 * quantity box, or reject.
 */
#include "frontdesk/ui/linereasondialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "frontdesk/returnsgifts.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

LineReasonDialog::LineReasonDialog(
    const AppContext &context, const QString &name, const QString &title, const Line &line, QWidget *parent)
    : CounterDialog(context, name, title, parent)
{
    m_item = makeReadOnlyEdit(this, u"Edit1"_s, line.itemName);
    m_price = makeReadOnlyEdit(this, u"Edit2"_s, line.priceText);
    // The quantity box is named by returnQuantityBox(), and finish compares that name with an
    // outcome's focus.
    m_quantity = makeReadOnlyEdit(this, returnQuantityBox(), line.quantity);
    // A return stores the reason in bz, a gift in tdyy: both of one width.
    m_reason = makeEditableCombo(this, u"ComboBox1"_s, columnWidth(u"ftxhmxlsb"_s, u"tdyy"_s));
    m_reason->setEditText(line.reason);
    m_boat = makeReadOnlyEdit(this, u"Edit4"_s, line.boatNumber);
    // The boat and iid edits are hidden but still added to the layout, so they stay readable as
    // text.
    m_boat->setVisible(false);
    m_iid = makeReadOnlyEdit(this, u"Edit5"_s, QString::number(line.iid));
    m_iid->setVisible(false);
}

void LineReasonDialog::layOut(const QString &itemCaption, const QString &reasonCaption, const QList<QWidget *> &hidden,
    std::function<void()> onOk)
{
    auto *fields = new QFormLayout;
    fields->addRow(itemCaption, m_item);
    fields->addRow(u"单价"_s, m_price);
    fields->addRow(u"数量"_s, m_quantity);
    fields->addRow(reasonCaption, m_reason);
    CounterDialog::layOut(
        fields, QList<QWidget *> {m_boat, m_iid} + hidden, u"spSkinButton1"_s, u"spSkinButton2"_s, std::move(onOk));
}

void LineReasonDialog::showEvent(QShowEvent *event)
{
    CounterDialog::showEvent(event);
    // Focus is set after the base class has shown the dialog, so it lands once the window is
    // visible.
    focusQuantity();
}

void LineReasonDialog::focusQuantity()
{
    m_quantity->setFocus();
    // Text is selected only when the box is editable, so typing replaces the old quantity; a
    // read-only box just takes focus.
    if (!m_quantity->isReadOnly())
        m_quantity->selectAll();
}

void LineReasonDialog::finish(const Outcome &r)
{
    // The dialog closes with accept only when outcome::show returns true. An outcome whose focus
    // names the quantity box sends the operator back to it, and any other result rejects.
    if (outcome::show(r, this))
        accept();
    else if (r.focus == m_quantity->objectName())
        focusQuantity();
    else
        reject();
}

} // namespace quorvel
