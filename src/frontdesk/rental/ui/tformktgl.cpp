/*
 * Runs the modal dialog that opens a rental for one boat. The constructor binds the generated
 * form's widgets to named members, limits text lengths, fills the caption, price and type from the
 * handover and wires the buttons and menu actions. The first show reads the bill number and the
 * waiter list from the database and stamps the current date and time. Both opening actions default
 * an empty guest count to "0" and then call save, which builds an OpeningInput for openRental and
 * keeps the Result in m_result. The dialog is accepted only after a successful save. The receipt
 * helpers build a DepositReceipt from the same fields.
 */
#include "frontdesk/rental/ui/tformktgl.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "frontdesk/rental/timefee.h"
#include "frontdesk/slips/depositreceipt.h"
#include "ui_tformktgl.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {

// Only key presses count. Releases and all other event types give false, so the filter passes them
// on unchanged.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is valid only because the type check above rules out every other event.
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The context and handover are stored by value, so the dialog keeps its own copies for the whole
// exec.
TFormktgl::TFormktgl(const AppContext &context, const OpeningHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormktgl>())
    , m_context(context)
    , m_handover(handover)
{
    m_ui->setupUi(this);
    // These aliases are only valid after setupUi has created the widgets, so every use of them
    // must come after the line above.
    m_caption = m_ui->Edit3;
    m_bill = m_ui->Edit2;
    m_slip = m_ui->Edit1;
    m_waiter = m_ui->ComboBox1;
    m_guests = m_ui->Edit4;
    m_deposit = m_ui->Edit5;
    m_date = m_ui->dtrq;
    m_time = m_ui->dtsj;
    m_price = m_ui->Edit6;
    m_type = m_ui->Edit7;
    m_openButton = m_ui->spSkinButton5;

    // The slip and waiter lengths come from columnWidth, so neither edit accepts more characters
    // than the value it reports.
    m_slip->setMaxLength(columnWidth(QStringLiteral("ftb"), QStringLiteral("sgdh")));
    m_waiter->lineEdit()->setMaxLength(columnWidth(QStringLiteral("ftb"), QStringLiteral("fwy")));
    NumericKeyFilter::install(m_guests);
    NumericKeyFilter::install(m_deposit);

    m_caption->setText(handover.caption);
    m_price->setText(handover.hourlyPrice.toPlainString());
    m_type->setText(handover.boatType);

    connect(m_openButton, &QPushButton::clicked, this, &TFormktgl::openWithReceiptPrompt);
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &QDialog::reject);
    // This button forwards its click to BitBtn1, so both buttons end in previewReceipt.
    connect(m_ui->spSkinButton2, &QPushButton::clicked, m_ui->BitBtn1, &QPushButton::click);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormktgl::previewReceipt);

    // The keys of the dialog's hidden menu.
    connect(m_ui->N1, &QAction::triggered, this, &TFormktgl::openByKeyboard);
    connect(m_ui->N2, &QAction::triggered, this, &QDialog::reject);

    // The filter goes on the combo and also on its line edit, because while the operator types,
    // key presses reach the line edit rather than the combo.
    m_slip->installEventFilter(this);
    m_waiter->installEventFilter(this);
    if (m_waiter->lineEdit())
        m_waiter->lineEdit()->installEventFilter(this);
    m_guests->installEventFilter(this);
}

TFormktgl::~TFormktgl() = default;

// The dialog lives on the stack and exec blocks until it closes. The result is true only on
// accept, and accept is reached only after a successful save.
bool TFormktgl::open(const AppContext &context, const OpeningHandover &handover, QWidget *parent)
{
    TFormktgl dialog(context, handover, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormktgl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes formShow run once, so hiding and showing the dialog again does not wipe what
    // was entered.
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormktgl::formShow()
{
    // Only the database reads run inside showingDbErrors. The resets below run after it returns,
    // whether or not the reads succeeded.
    showingDbErrors([this] {
        m_bill->setText(shownBillNumber(*m_context.db, *m_context.session));
        m_waiter->clear();
        m_waiter->addItems(waiterNames(*m_context.db));
    });
    // addItems makes the first waiter current, so the index and the edit text are cleared to leave
    // no waiter chosen.
    m_waiter->setCurrentIndex(-1);
    m_waiter->setEditText(QString());
    m_slip->clear();
    m_guests->clear();
    // The date and the time come from one Clock::now reading, so the two pickers agree even just
    // before midnight.
    const QDateTime now = Clock::now();
    m_date->setDate(now.date());
    m_time->setTime(now.time());
    m_slip->setFocus();
}

// Enter moves focus forward: slip to waiter, waiter to guests, guests to the open button.
// Returning true keeps the key from reaching the watched widget. Other keys and other widgets go
// to the base filter.
bool TFormktgl::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        if (watched == m_slip) {
            m_waiter->setFocus();
            return true;
        }
        // The watched object may be the combo itself or its line edit, depending on which one had
        // focus.
        if (watched == m_waiter || (m_waiter->lineEdit() && watched == m_waiter->lineEdit())) {
            m_guests->setFocus();
            return true;
        }
        if (watched == m_guests) {
            m_openButton->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// If the handover has no boat number, it is parsed from the caption text. m_result is overwritten
// on every run that reaches openRental, even when the outcome fails. The method returns false on a
// database error or when outcome::show reports failure.
bool TFormktgl::save(const QDateTime &openedAt)
{
    OpeningInput in;
    in.boatNumber = m_handover.boatNumber.isEmpty() ? boatNumberOfCaption(m_caption->text()) : m_handover.boatNumber;
    in.slipNo = m_slip->text();
    in.waiter = m_waiter->currentText();
    in.guests = m_guests->text();
    in.deposit = m_deposit->text();
    in.openedAt = openedAt;
    in.reservationGuest = m_handover.reservationGuest;
    in.shownBillNumber = m_bill->text();
    if (!showingDbErrors([&] { m_result = openRental(*m_context.db, *m_context.session, in); }))
        return false;
    if (!outcome::show(m_result, this))
        return false;
    m_bill->setText(m_result.value.billNumber); // another PC may have taken the number shown
    return true;
}

// Empty guest and deposit fields become "0" before the checks. An empty deposit therefore also
// triggers the zero-deposit question. The opening time comes from the pickers, which the operator
// may have changed.
void TFormktgl::openWithReceiptPrompt()
{
    if (m_guests->text().trimmed().isEmpty())
        m_guests->setText(QStringLiteral("0"));
    if (m_deposit->text().trimmed().isEmpty())
        m_deposit->setText(QStringLiteral("0"));
    if (depositIsZero(m_deposit->text()) && !Messages::instance().question(zeroDepositQuestion()))
        return;
    // Nothing is printed and the dialog stays open unless the opening was stored.
    if (!save(QDateTime(m_date->date(), m_time->time())))
        return;
    // The print answer only decides whether a receipt is printed. The dialog is accepted either
    // way.
    if (Messages::instance().question(rentaltext::printQuestion()))
        printReceipt();
    accept();
}

// Unlike the button path, this uses the current clock instead of the pickers, leaves the deposit
// text as typed, asks nothing and prints nothing.
void TFormktgl::openByKeyboard()
{
    if (m_guests->text().trimmed().isEmpty())
        m_guests->setText(QStringLiteral("0"));
    if (!save(Clock::now()))
        return;
    accept();
}

// Prints straight to the printer with no preview and no tariff text, using the picker date and
// time and the deposit as typed.
void TFormktgl::printReceipt()
{
    const TGlobal &settings = *m_context.settings;
    const DepositReceipt receipt = makeDepositReceipt(m_caption->text(), m_date->date(), m_time->time(),
        m_price->text(), m_deposit->text(), *m_context.session, settings);
    PrintService::instance().printDirect(renderDepositReceipt(receipt, settings.strleft, Clock::now()));
}

// The preview adds TariffText, which reads the database for the boat type, so the whole build runs
// inside showingDbErrors.
void TFormktgl::previewReceipt()
{
    const TGlobal &settings = *m_context.settings;
    showingDbErrors([&] {
        const DepositReceipt receipt
            = withTariffText(makeDepositReceipt(m_caption->text(), m_date->date(), m_time->time(), m_price->text(),
                                 m_deposit->text(), *m_context.session, settings),
                TariffText(*m_context.db, m_type->text(), settings.strsfjr));
        PrintService::instance().preview(renderDepositReceipt(receipt, settings.strleft, Clock::now()));
    });
}

} // namespace quorvel
