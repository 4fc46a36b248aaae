/*
 * Wires up the widgets that the payment dialogs share, once their form has been set up: numeric
 * key filters, the invoice toggle, "返回", the card-number hop to the password and the live refresh
 * of "应找". A dialog either calls followTyping or connects its own handlers to keep "应找" in step.
 * previewPaidSlip wraps the slip preview for a bill that is already written, so any exception from
 * rendering or previewing becomes an error message and the dialog can still close.
 */
#include "frontdesk/settlement/ui/paymentboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "frontdesk/settlement/checkout.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"

namespace quorvel {

using namespace Qt::StringLiterals;

// Runs from the constructor after every member pointer is bound, so each box it touches already
// points at a widget of the form.
void PaymentBoxes::setUp(QDialog *dialog, const QStringList &methods) const
{
    method->addItems(methods);
    NumericKeyFilter::install(deduction);
    NumericKeyFilter::install(received);
    // Captures the two widget pointers rather than this, so the connection does not depend on
    // where the PaymentBoxes value lives; the dialog as context ends the connection with the
    // dialog.
    QObject::connect(invoice, &QCheckBox::toggled, dialog, [amount = invoiceAmount, unit = invoiceUnit](bool on) {
        amount->setVisible(on);
        unit->setVisible(on);
    });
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
    // While "收到" is empty, "应找" shows nothing instead of a computed change.
    if (received->text().isEmpty()) {
        change->clear();
        return;
    }
    change->setText(changeText(received->text(), deduction->text(), total->text()));
}

void PaymentBoxes::followTyping() const
{
    const auto refresh = [this] { refreshChange(); };
    QObject::connect(received, &QLineEdit::textChanged, received, refresh);
    QObject::connect(received, &QLineEdit::editingFinished, received, refresh);
    QObject::connect(deduction, &QLineEdit::textChanged, deduction, refresh);
}

void CardPanel::setUp() const
{
    // The number box accepts no more characters than the khkh column of fkb holds.
    number->setMaxLength(columnWidth(u"fkb"_s, u"khkh"_s));
    NumericKeyFilter::install(balance); // money received where a plain card pays
    // Enter in a typed card number moves on to the password.
    QObject::connect(number, &QLineEdit::returnPressed, panel, [n = number, p = password] {
        if (!n->text().isEmpty())
            p->setFocus();
    });
}

void previewPaidSlip(const std::function<PageModel()> &render)
{
    try {
        // render runs inside the try, so a failure while building the page is caught in the same
        // way as one from the preview.
        PrintService::instance().preview(render());
    } catch (const std::exception &e) {
        Messages::instance().error(QString::fromStdString(e.what()));
    }
}

} // namespace quorvel
