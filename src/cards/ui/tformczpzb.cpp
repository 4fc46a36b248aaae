/*
 * Runs the stored-value top-up window. A number typed in Edit6 is looked up with findTopUpCards,
 * and when several cards match, the picker (by default TFormczkhcx::pick) chooses one. The chosen
 * card's details fill the other boxes. topUp sends the number, the shown balance and the two typed
 * amounts to the free topUp function, optionally prints the voucher, shows a summary and clears
 * the form. Editing the number clears the shown details, so they never sit beside another number.
 * The window also previews the business day's voucher list and reprints a voucher by its number.
 */
#include "cards/ui/tformczpzb.h"

#include <QAction>
#include <QKeyEvent>

#include "cards/topupvoucher.h"
#include "cards/ui/tformczkhcx.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "ui_tformczpzb.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormczpzb::TFormczpzb(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormczpzb>())
    , m_pickCard(&TFormczkhcx::pick)
{
    m_ui->setupUi(this);
    m_ui->Edit6->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    m_ui->Label8->hide();
    // Only the two amount boxes get the numeric key filter.
    NumericKeyFilter::install(m_ui->Edit7);
    NumericKeyFilter::install(m_ui->Edit5);
    for (QWidget *w :
        {static_cast<QWidget *>(m_ui->Edit6), static_cast<QWidget *>(m_ui->Edit7), static_cast<QWidget *>(m_ui->Edit5)})
        w->installEventFilter(this);

    connect(m_ui->BitBtn5, &QPushButton::clicked, this, &TFormczpzb::findCard);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TFormczpzb::topUp);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TFormczpzb::dailyList);
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &QWidget::close);
    // The boxes show the card last found; a changed number no longer matches them.
    connect(m_ui->Edit6, &QLineEdit::textEdited, this, &TFormczpzb::clearCard);

    auto *again = new QAction(QStringLiteral("重打凭证"), this);
    again->setObjectName(QStringLiteral("N1"));
    connect(again, &QAction::triggered, this, &TFormczpzb::reprint);
    addAction(again);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The window starts with every box empty.
    clearAll();
    m_ui->Edit6->setFocus();
}

TFormczpzb::~TFormczpzb() = default;

void TFormczpzb::findCard()
{
    showingDbErrors([&] {
        const auto found = findTopUpCards(*context().db, m_ui->Edit6->text());
        if (!outcome::show(found, this))
            return;
        // A single match is shown without the picker.
        int chosen = 0;
        if (found.value.size() > 1) {
            const auto picked = m_pickCard(this, found.value);
            // A picker index outside the list counts as no choice, so at() never gets a bad index.
            // With 3 cards, only 0 to 2 are taken.
            if (!picked || *picked < 0 || *picked >= found.value.size())
                return;
            chosen = *picked;
        }
        showCard(found.value.at(chosen));
        // Once a card is shown, focus moves to the cash box.
        m_ui->Edit7->setFocus();
    });
}

void TFormczpzb::showCard(const TopUpCard &card)
{
    // The typed number is replaced by the card's own number. setText does not emit textEdited, so
    // this does not trigger clearCard.
    m_ui->Edit6->setText(card.khkh);
    m_ui->Edit2->setText(card.tell);
    m_ui->Edit3->setText(card.cvalue.toPlainString());
    m_ui->Edit4->setText(card.ye.toPlainString());
    m_ui->Edit8->setText(QString::number(card.kzk));
    m_ui->Edit1->setText(card.khmc);
}

void TFormczpzb::clearCard()
{
    for (QLineEdit *e : {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Edit4, m_ui->Edit8})
        e->clear();
}

void TFormczpzb::clearAll()
{
    clearCard();
    for (QLineEdit *e : {m_ui->Edit5, m_ui->Edit6, m_ui->Edit7})
        e->clear();
}

void TFormczpzb::topUp()
{
    showingDbErrors([&] {
        // settings is checked for null below. Without it, the branch and the voucher's strleft go
        // in empty.
        const TGlobal *settings = context().settings;
        const TopUpInput input {.cardNumber = m_ui->Edit6->text(),
            .shownBalance = m_ui->Edit4->text(),
            .cash = m_ui->Edit7->text(),
            .credited = m_ui->Edit5->text(),
            .branch = settings ? settings->strfd : QString()};
        // The namespace-qualified call reaches the free topUp function, not this member of the
        // same name.
        const auto done = quorvel::topUp(*context().db, *context().session, input);
        if (!outcome::show(done, this))
            return;
        // The voucher prints only when ticked, and only after a successful top-up.
        if (m_ui->CheckBox1->isChecked()) {
            PrintService::instance().printDirect(renderTopUpVoucher(voucherOfTopUp(done.value, *context().session),
                settings ? settings->strleft : QString(), Clock::now()));
        }
        ShowInfoBox(topUpSummary(done.value));
        // Clearing after success means the next top-up needs a fresh search.
        clearAll();
        m_ui->Edit6->setFocus();
    });
}

void TFormczpzb::dailyList()
{
    showingDbErrors([&] {
        // The list is for the session's business date, not the clock's date.
        const Rows rows = dailyVouchers(*context().db, context().session->BusinessDate.date());
        // An empty day opens no preview and shows no message.
        if (rows.isEmpty())
            return;
        PrintService::instance().preview(renderDailyTopUpList(rows, Clock::now()));
    });
}

void TFormczpzb::reprint()
{
    QString typed;
    // A cancelled input, or a blank number, ends the reprint before any query.
    if (!Messages::instance().input(QStringLiteral("卡系统"), QStringLiteral("请输入凭证号"), typed)
        || typed.trimmed().isEmpty())
        return;
    showingDbErrors([&] {
        const auto stored = findVoucher(*context().db, typed);
        // An unknown voucher number previews nothing.
        if (!stored)
            return;
        PrintService::instance().preview(renderTopUpVoucher(voucherForReprint(*stored), {}, Clock::now()));
    });
}

bool TFormczpzb::eventFilter(QObject *watched, QEvent *event)
{
    // The search button is visible only while the number box has focus.
    if (watched == m_ui->Edit6 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_ui->BitBtn5->setVisible(event->type() == QEvent::FocusIn);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_ui->Edit6) {
                findCard();
                return true;
            }
            // Enter in the cash box copies it into the credited amount. For example, 50 in cash
            // credits 50 unless the operator changes it.
            if (watched == m_ui->Edit7) {
                m_ui->Edit5->setText(m_ui->Edit7->text());
                m_ui->Edit5->setFocus();
                return true;
            }
            if (watched == m_ui->Edit5) {
                // The last box moves focus to the top-up button without pressing it.
                m_ui->BitBtn2->setFocus();
                return true;
            }
        }
    }
    // Focus events on the number box still reach the base filter after the button is shown or
    // hidden.
    return MdiChild::eventFilter(watched, event);
}

} // namespace quorvel
