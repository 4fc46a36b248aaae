/*
 * A modal dialog that opens a rental for one boat from the handover it is given. It shows the
 * caption and a proposed bill number, takes the slip number, waiter, guests, deposit and opening
 * date and time, and saves them through openRental. open runs the dialog and returns true only
 * when a save succeeded and the dialog was accepted. Enter moves focus from slip to waiter to
 * guests to the open button, F7 opens at the current time and F5 goes back. A deposit receipt can
 * be printed after opening or previewed at any time with the tariff text added.
 */
#include "frontdesk/ui/tformktgl.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "frontdesk/depositreceipt.h"
#include "frontdesk/timefee.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {

// True only for a key press of Return or keypad Enter.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TFormktgl::TFormktgl(const AppContext &context, const OpeningHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_handover(handover)
{
    setObjectName(QStringLiteral("Formktgl"));
    setWindowTitle(QStringLiteral("开台管理"));

    m_caption = makeReadOnlyEdit(this, QStringLiteral("Edit3"));
    m_bill = makeReadOnlyEdit(this, QStringLiteral("Edit2"));
    m_slip = makeLineEdit(this, QStringLiteral("Edit1"), columnWidth(QStringLiteral("ftb"), QStringLiteral("sgdh")));
    m_waiter = makeEditableCombo(
        this, QStringLiteral("ComboBox1"), columnWidth(QStringLiteral("ftb"), QStringLiteral("fwy")));
    m_guests = makeLineEdit(this, QStringLiteral("Edit4"));
    NumericKeyFilter::install(m_guests);
    m_deposit = makeLineEdit(this, QStringLiteral("Edit5"));
    NumericKeyFilter::install(m_deposit);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtrq"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("dtsj"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_price = makeLineEdit(this, QStringLiteral("Edit6"));
    // The hidden price and type boxes carry the handover's hourly price and boat type for the
    // receipts.
    m_price->setVisible(false);
    // The handover's price replaces this a few lines below.
    m_price->setText(QStringLiteral("0"));
    m_type = makeLineEdit(this, QStringLiteral("Edit7"));
    m_type->setVisible(false);

    m_caption->setText(handover.caption);
    m_price->setText(handover.hourlyPrice.toPlainString());
    m_type->setText(handover.boatType);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("船名称"), m_caption);
    form->addRow(QStringLiteral("结帐单号"), m_bill);
    form->addRow(QStringLiteral("手工单号"), m_slip);
    form->addRow(QStringLiteral("服务员"), m_waiter);
    auto *guestsRow = new QHBoxLayout;
    guestsRow->addWidget(m_guests, 1);
    guestsRow->addWidget(new QLabel(QStringLiteral("（可以不填）"), this));
    form->addRow(QStringLiteral("消费人数"), guestsRow);
    form->addRow(QStringLiteral("收押金"), m_deposit);
    form->addRow(QStringLiteral("开台日期"), m_date);
    form->addRow(QStringLiteral("开台时间"), m_time);

    m_openButton = makeButton(this, QStringLiteral("spSkinButton5"), QStringLiteral("开台 (F7)"));
    m_openButton->setAutoDefault(true); // Enter on the focused button opens
    auto *back = makeButton(this, QStringLiteral("spSkinButton1"), QStringLiteral("返回 (F5)"));
    auto *print = makeButton(this, QStringLiteral("spSkinButton2"), QStringLiteral("打印押金收据"));
    auto *preview = makeButton(this, QStringLiteral("BitBtn1"), QString());
    preview->setVisible(false);
    connect(m_openButton, &QPushButton::clicked, this, &TFormktgl::openWithReceiptPrompt);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // "打印押金收据" clicks the hidden BitBtn1, which previews instead of printing directly.
    connect(print, &QPushButton::clicked, preview, &QPushButton::click);
    connect(preview, &QPushButton::clicked, this, &TFormktgl::previewReceipt);

    // The keys of the dialog's hidden menu.
    auto *openKey = new QAction(QStringLiteral("开台"), this);
    openKey->setObjectName(QStringLiteral("N1"));
    openKey->setShortcut(Qt::Key_F7);
    // F7 saves with Clock::now() instead of the date and time boxes, and it skips both the
    // zero-deposit and the print questions.
    connect(openKey, &QAction::triggered, this, &TFormktgl::openByKeyboard);
    auto *backKey = new QAction(QStringLiteral("返回"), this);
    backKey->setObjectName(QStringLiteral("N2"));
    backKey->setShortcut(Qt::Key_F5);
    connect(backKey, &QAction::triggered, this, &QDialog::reject);
    addAction(openKey);
    addAction(backKey);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(m_openButton);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Enter is caught on the slip, on the waiter combo and its line edit, and on guests. An
    // editable combo's keys arrive at its line edit, hence both.
    m_slip->installEventFilter(this);
    m_waiter->installEventFilter(this);
    if (m_waiter->lineEdit())
        m_waiter->lineEdit()->installEventFilter(this);
    m_guests->installEventFilter(this);
}

bool TFormktgl::open(const AppContext &context, const OpeningHandover &handover, QWidget *parent)
{
    // The dialog lives on the stack and is destroyed when open returns.
    TFormktgl dialog(context, handover, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormktgl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show fills the dialog.
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormktgl::formShow()
{
    // The bill number and waiter list load together; the rest of formShow still runs if loading
    // fails.
    showingDbErrors([this] {
        m_bill->setText(shownBillNumber(*m_context.db, *m_context.session));
        m_waiter->clear();
        m_waiter->addItems(waiterNames(*m_context.db));
    });
    // No waiter is preselected: the index is -1 and the edit text is empty.
    m_waiter->setCurrentIndex(-1);
    m_waiter->setEditText(QString());
    m_slip->clear();
    m_guests->clear();
    // A single clock reading sets both date and time, so they agree.
    const QDateTime now = Clock::now();
    m_date->setDate(now.date());
    m_time->setTime(now.time());
    m_slip->setFocus();
}

bool TFormktgl::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        if (watched == m_slip) {
            m_waiter->setFocus();
            return true;
        }
        // The watched object may be the combo or its line edit.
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

bool TFormktgl::save(const QDateTime &openedAt)
{
    OpeningInput in;
    // An empty handover boat number falls back to the number taken from the caption.
    in.boatNumber = m_handover.boatNumber.isEmpty() ? boatNumberOfCaption(m_caption->text()) : m_handover.boatNumber;
    in.slipNo = m_slip->text();
    in.waiter = m_waiter->currentText();
    in.guests = m_guests->text();
    in.deposit = m_deposit->text();
    in.openedAt = openedAt;
    in.reservationGuest = m_handover.reservationGuest;
    in.shownBillNumber = m_bill->text();
    // A database error and a refused outcome both return false, which keeps the dialog open.
    if (!showingDbErrors([&] { m_result = openRental(*m_context.db, *m_context.session, in); }))
        return false;
    if (!outcome::show(m_result, this))
        return false;
    m_bill->setText(m_result.value.billNumber); // another PC may have taken the number shown
    return true;
}

void TFormktgl::openWithReceiptPrompt()
{
    // Blank guests and deposit become 0 before saving, and a zero deposit then needs confirming.
    if (m_guests->text().trimmed().isEmpty())
        m_guests->setText(QStringLiteral("0"));
    if (m_deposit->text().trimmed().isEmpty())
        m_deposit->setText(QStringLiteral("0"));
    if (depositIsZero(m_deposit->text()) && !Messages::instance().question(zeroDepositQuestion()))
        return;
    // The opening time comes from the date and time boxes, so the user can change it.
    if (!save(QDateTime(m_date->date(), m_time->time())))
        return;
    // The print question comes only after a successful save, and the dialog is accepted whatever
    // the answer.
    if (Messages::instance().question(rentaltext::printQuestion()))
        printReceipt();
    accept();
}

void TFormktgl::openByKeyboard()
{
    // Only guests gets a default here; a blank deposit reaches save as typed.
    if (m_guests->text().trimmed().isEmpty())
        m_guests->setText(QStringLiteral("0"));
    if (!save(Clock::now()))
        return;
    accept();
}

void TFormktgl::printReceipt()
{
    const TGlobal &settings = *m_context.settings;
    // Unlike previewReceipt, this leaves out the tariff text and does not run inside
    // showingDbErrors.
    const DepositReceipt receipt = makeDepositReceipt(m_caption->text(), m_date->date(), m_time->time(),
        m_price->text(), m_deposit->text(), *m_context.session, settings);
    PrintService::instance().printDirect(renderDepositReceipt(receipt, settings.strleft, Clock::now()));
}

void TFormktgl::previewReceipt()
{
    const TGlobal &settings = *m_context.settings;
    // TariffText reads the database, so the whole preview runs inside showingDbErrors.
    showingDbErrors([&] {
        const DepositReceipt receipt
            = withTariffText(makeDepositReceipt(m_caption->text(), m_date->date(), m_time->time(), m_price->text(),
                                 m_deposit->text(), *m_context.session, settings),
                TariffText(*m_context.db, m_type->text(), settings.strsfjr));
        PrintService::instance().preview(renderDepositReceipt(receipt, settings.strleft, Clock::now()));
    });
}

} // namespace quorvel
