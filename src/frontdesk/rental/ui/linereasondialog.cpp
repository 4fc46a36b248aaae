/*
 * Builds the form shared by returns and gifts. The constructor fills the boxes from a Line. A
 * subclass then calls setUp for the captions and the "确定" action, and ends that action with
 * finish. finish shows the Outcome and then accepts, returns focus to the quantity, or rejects.
 */
#include "frontdesk/rental/ui/linereasondialog.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "frontdesk/rental/returnsgifts.h"
#include "ui_linereasondialog.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

LineReasonDialog::LineReasonDialog(
    const AppContext &context, const QString &name, const QString &title, const Line &line, QWidget *parent)
    : CounterDialog(context, parent)
    , m_ui(std::make_unique<Ui::LineReasonDialog>())
{
    m_ui->setupUi(this);
    setObjectName(name);
    setWindowTitle(title);
    m_item = m_ui->Edit1;
    m_item->setText(line.itemName);
    m_price = m_ui->Edit2;
    m_price->setText(line.priceText);
    m_quantity = m_ui->Edit3;
    m_quantity->setText(line.quantity);
    // A return stores the reason in bz, a gift in tdyy: both of one width.
    m_reason = m_ui->ComboBox1;
    m_reason->lineEdit()->setMaxLength(columnWidth(u"ftxhmxlsb"_s, u"tdyy"_s));
    m_reason->setEditText(line.reason);
    m_boat = m_ui->Edit4;
    m_boat->setText(line.boatNumber);
    m_iid = m_ui->Edit5;
    // The line id is kept as decimal text in a hidden box.
    m_iid->setText(QString::number(line.iid));
}

LineReasonDialog::~LineReasonDialog() = default;

void LineReasonDialog::setUp(const QString &itemCaption, const QString &reasonCaption, std::function<void()> onOk)
{
    m_ui->Label1->setText(itemCaption);
    m_ui->Label4->setText(reasonCaption);
    connectButtons(m_ui->spSkinButton1, m_ui->spSkinButton2, std::move(onOk));
}

void LineReasonDialog::showEvent(QShowEvent *event)
{
    CounterDialog::showEvent(event);
    // Focus is set after the base show, so it lands on the quantity once the dialog is visible.
    focusQuantity();
}

void LineReasonDialog::focusQuantity()
{
    m_quantity->setFocus();
    // Select-all only when the box is editable, so typing replaces the proposed quantity.
    if (!m_quantity->isReadOnly())
        m_quantity->selectAll();
}

void LineReasonDialog::finish(const Outcome &r)
{
    // When show reports success the dialog is accepted. A refusal whose focus names the quantity
    // box, e.g. "Edit3" from returnQuantityBox, keeps the dialog open on that box. Any other
    // refusal rejects.
    if (outcome::show(r, this))
        accept();
    else if (r.focus == m_quantity->objectName())
        focusQuantity();
    else
        reject();
}

} // namespace quorvel
