/*
 * Builds the boxes and labels that the payment dialogs share, each with a fixed object name, plus
 * helpers that place them in a dialog's grid and wire their common behaviour. PaymentBoxes holds
 * no layout of its own. The dialog constructs it, then chains addTotalRow, addMethodRows and
 * addInvoiceRow with the row each returns, adds buttonRow, and calls followTyping if "应找" should
 * stay current. CardPanel builds the member-card form inside a panel that starts hidden.
 * previewPaidSlip renders and previews a slip, reporting any exception derived from std::exception
 * as an error message.
 */
#include "frontdesk/ui/paymentboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "frontdesk/checkout.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"

namespace quorvel {

using namespace Qt::StringLiterals;

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text)
{
    // The label is parented to parent, which deletes it.
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Every widget gets the dialog as parent, so the dialog owns and deletes them all; the struct only
// holds pointers that stay valid while the dialog lives.
PaymentBoxes::PaymentBoxes(QDialog *dialog, const QStringList &methods)
    : boatName(makeLineEdit(dialog, u"Edit4"_s))
    , boatNumber(makeLineEdit(dialog, u"Edit6"_s))
    , total(makeReadOnlyEdit(dialog, u"Edit5"_s))
    , totalLabel(makeLabel(dialog, u"Label1"_s, u"消费金额合计"_s))
    , method(new QComboBox(dialog))
    , methodLabel(makeLabel(dialog, u"Label5"_s, u"结帐方式"_s))
    , deduction(makeLineEdit(dialog, u"Edit7"_s))
    , deductionLabel(makeLabel(dialog, u"Label7"_s, u"优惠金额"_s))
    , received(makeLineEdit(dialog, u"Edit1"_s))
    , receivedLabel(makeLabel(dialog, u"Label2"_s, u"收到"_s))
    , change(makeReadOnlyEdit(dialog, u"Edit2"_s))
    , changeLabel(makeLabel(dialog, u"Label3"_s, u"应找"_s))
    , invoice(new QCheckBox(u"客户要发票开"_s, dialog))
    , invoiceAmount(makeLineEdit(dialog, u"Edit3"_s))
    , invoiceUnit(makeLabel(dialog, u"Label4"_s, u"元"_s))
    , confirm(makeButton(dialog, u"spSkinButton5"_s, u"确定"_s))
    , back(makeButton(dialog, u"spSkinButton1"_s, u"返回"_s))
{
    // The boat boxes stay hidden, and none of the add-row helpers places them.
    boatName->setVisible(false);
    boatNumber->setVisible(false);
    method->setObjectName(u"ComboBox1"_s);
    method->addItems(methods);
    // Only the deduction and "收到" take typed amounts, so only they get the numeric key filter.
    NumericKeyFilter::install(deduction);
    NumericKeyFilter::install(received);
    invoice->setObjectName(u"cb1"_s);
    // The invoice amount and its unit start hidden and then follow the check box.
    invoiceAmount->setVisible(false);
    invoiceUnit->setVisible(false);
    // The lambda captures the two pointers rather than this, so it keeps working after this
    // PaymentBoxes value is copied or destroyed. The dialog, as context, ends the connection when
    // it is deleted.
    QObject::connect(invoice, &QCheckBox::toggled, dialog, [amount = invoiceAmount, unit = invoiceUnit](bool on) {
        amount->setVisible(on);
        unit->setVisible(on);
    });
    // "返回" rejects the dialog; "确定" is left for each dialog to connect.
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
}

void PaymentBoxes::showReceived(bool shown) const
{
    for (QWidget *w : {static_cast<QWidget *>(received), static_cast<QWidget *>(receivedLabel),
             static_cast<QWidget *>(change), static_cast<QWidget *>(changeLabel)})
        w->setVisible(shown);
}

void PaymentBoxes::refreshChange() const
{
    // An empty "收到" clears "应找" instead of working out change from nothing.
    if (received->text().isEmpty()) {
        change->clear();
        return;
    }
    // changeText receives all three texts exactly as typed.
    change->setText(changeText(received->text(), deduction->text(), total->text()));
}

void PaymentBoxes::followTyping() const
{
    // The lambda captures this, so the PaymentBoxes must stay at the same address while the edits
    // live. Each call adds another set of connections.
    const auto refresh = [this] { refreshChange(); };
    QObject::connect(received, &QLineEdit::textChanged, received, refresh);
    // editingFinished also refreshes, so "应找" is recomputed when Enter is pressed or focus leaves,
    // not only on edits.
    QObject::connect(received, &QLineEdit::editingFinished, received, refresh);
    QObject::connect(deduction, &QLineEdit::textChanged, deduction, refresh);
}

int PaymentBoxes::addTotalRow(QGridLayout *grid, int row) const
{
    grid->addWidget(totalLabel, row, 0);
    grid->addWidget(total, row, 1);
    return row + 1;
}

int PaymentBoxes::addMethodRows(QGridLayout *grid, int row) const
{
    // Label in column 0, box in column 1, in this order; starting at row 2 places rows 2 to 5 and
    // returns 6.
    const std::pair<QWidget *, QWidget *> rows[]
        = {{methodLabel, method}, {deductionLabel, deduction}, {receivedLabel, received}, {changeLabel, change}};
    for (const auto &[label, box] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    return row;
}

void PaymentBoxes::addInvoiceRow(QGridLayout *grid, int row) const
{
    // The whole row spans both columns and returns no row number, so a caller placing anything
    // below must count it. The grid takes ownership of the new layout.
    auto *invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(invoice);
    invoiceRow->addWidget(invoiceAmount, 1);
    invoiceRow->addWidget(invoiceUnit);
    grid->addLayout(invoiceRow, row, 0, 1, 2);
}

QHBoxLayout *PaymentBoxes::buttonRow() const
{
    auto *buttons = new QHBoxLayout;
    // The leading stretch pushes "确定" and "返回" to the right.
    buttons->addStretch(1);
    buttons->addWidget(confirm);
    buttons->addWidget(back);
    return buttons;
}

CardPanel::CardPanel(QWidget *parent, bool withChange)
    : panel(new QWidget(parent))
{
    panel->setObjectName(u"fy"_s);
    // The card number box takes its width from columnWidth.
    number = makeLineEdit(panel, u"Edit8"_s, columnWidth(u"fkb"_s, u"khkh"_s));
    password = makeLineEdit(panel, u"Edit9"_s);
    password->setEchoMode(QLineEdit::Password);
    holder = makeReadOnlyEdit(panel, u"Edit10"_s);
    balance = makeReadOnlyEdit(panel, u"Edit11"_s); // money received where a plain card pays
    // The numeric filter matters only when the dialog lets balance be typed into, as when it takes
    // money received.
    NumericKeyFilter::install(balance);
    balanceLabel = makeLabel(panel, u"Label11"_s, u"余额"_s);
    discounted = makeReadOnlyEdit(panel, u"Edit12"_s);
    auto *form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(u"会员卡号"_s, number);
    form->addRow(u"会员密码"_s, password);
    form->addRow(u"会员名称"_s, holder);
    form->addRow(balanceLabel, balance);
    form->addRow(u"折扣后总金额"_s, discounted);
    if (withChange) {
        change = makeReadOnlyEdit(panel, u"Edit14"_s);
        changeLabel = makeLabel(panel, u"Label14"_s, u"应找"_s);
        form->addRow(changeLabel, change);
    }
    panel->setVisible(false);
    // Enter in a typed card number moves on to the password.
    QObject::connect(number, &QLineEdit::returnPressed, panel, [n = number, p = password] {
        // An empty number leaves focus where it is.
        if (!n->text().isEmpty())
            p->setFocus();
    });
}

void previewPaidSlip(const std::function<PageModel()> &render)
{
    // render runs inside the try, so a throw while building the page is reported just like one
    // from the preview.
    try {
        PrintService::instance().preview(render());
    } catch (const std::exception &e) {
        Messages::instance().error(QString::fromStdString(e.what()));
    }
}

} // namespace quorvel
