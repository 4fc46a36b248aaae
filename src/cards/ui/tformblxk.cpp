/*
 * Runs the card desk, which uses one card type combo and one set of member boxes both to issue new
 * cards and to change a shown one. issue and save each run a check first (checkIssue, checkSave)
 * and copy the values the check settled on back into the boxes. When the check asks for it, they
 * get passwords through replaceable dialog functions, then write and pass the result to
 * finishWrite. finishWrite prints the voucher if ticked and resets the boxes. save hands checkSave
 * the card showCard last found, kept in m_shown, which every clearBoxes forgets. Enter steps
 * through the boxes in a fixed order, and a refused birthday pulls focus back.
 */
#include "cards/ui/tformblxk.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "cards/ui/tmmlr1_fm.h"
#include "cards/ui/tmmlr99_fm.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dbvalue.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "ui_tformblxk.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormblxk::TFormblxk(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormblxk>())
{
    m_ui->setupUi(this);
    // Each box is capped at its column's width in table fkb, so a typed value cannot be longer
    // than the column holds.
    m_ui->Edit1->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    m_ui->Edit2->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khmc")));
    m_ui->Edit3->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("sfzh")));
    m_ui->Edit4->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("addr")));
    m_ui->Edit5->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("tell")));
    m_ui->Edit10->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("csrq")));
    m_ui->Edit11->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("bzsm")));
    // Only the two amount boxes get the numeric key filter.
    NumericKeyFilter::install(m_ui->Edit7);
    NumericKeyFilter::install(m_ui->Edit8);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->ComboBox1), static_cast<QWidget *>(m_ui->Edit1),
             static_cast<QWidget *>(m_ui->Edit2), static_cast<QWidget *>(m_ui->Edit5),
             static_cast<QWidget *>(m_ui->Edit7), static_cast<QWidget *>(m_ui->Edit8),
             static_cast<QWidget *>(m_ui->Edit10), static_cast<QWidget *>(m_ui->Edit11)})
        w->installEventFilter(this);

    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no type is chosen, so nothing is looked up.
        if (index >= 0)
            typeChosen();
    });
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormblxk::issue);
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &TFormblxk::showCard);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TFormblxk::save);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &QWidget::close);

    auto *reprintItem = new QAction(QStringLiteral("重打凭证"), this);
    reprintItem->setObjectName(QStringLiteral("N1"));
    connect(reprintItem, &QAction::triggered, this, &TFormblxk::reprint);
    addAction(reprintItem);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // These are the default dialogs; setNewPasswordDialog and setPasswordChangeDialog replace
    // them.
    m_newPassword = [](QWidget *parent) { return Tmmlr99_fm::ask(parent); };
    m_passwordChange = [](QWidget *parent) -> std::optional<CardPasswords> {
        const auto entered = Tmmlr1_fm::ask(parent);
        if (!entered)
            return std::nullopt;
        // Only the old and new passwords are kept from what Tmmlr1_fm returned.
        return CardPasswords {entered->oldPassword, entered->newPassword};
    };
}

TFormblxk::~TFormblxk() = default;

void TFormblxk::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // The type list is read once, on the first show, not in the constructor.
    if (m_loaded)
        return;
    m_loaded = true;
    load();
}

void TFormblxk::load()
{
    showingDbErrors([&] {
        // The blocker keeps clear, addItems and setCurrentIndex(-1) from firing
        // currentIndexChanged, so typeChosen does not run while the list is rebuilt.
        const QSignalBlocker quiet(m_ui->ComboBox1);
        m_ui->ComboBox1->clear();
        m_ui->ComboBox1->addItems(cardTypeNames(*context().db));
        m_ui->ComboBox1->setCurrentIndex(-1);
    });
    // The amount rows start visible until a chosen type decides.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Label7), static_cast<QWidget *>(m_ui->Edit7),
             static_cast<QWidget *>(m_ui->Label8), static_cast<QWidget *>(m_ui->Edit8)})
        w->setVisible(true);
    clearBoxes();
    // Every issue of this window records the time it opened; a save keeps the card's own.
    m_ui->Edit6->setText(dbDateText(Clock::now()));
    m_ui->ComboBox1->setFocus();
}

void TFormblxk::typeChosen()
{
    showingDbErrors([&] {
        // The stored-value flag decides whether the amounts can be typed and where Enter goes
        // after the phone box.
        m_storedValue = isStoredValueType(*context().db, m_ui->ComboBox1->currentText());
        // A type without stored value gets amounts of 0 that are hidden and disabled. A
        // stored-value type gets empty boxes to fill.
        const QString amount = m_storedValue ? QString() : QStringLiteral("0");
        for (QLineEdit *e : {m_ui->Edit7, m_ui->Edit8}) {
            e->setText(amount);
            e->setEnabled(m_storedValue);
            e->setVisible(m_storedValue);
        }
        m_ui->Label7->setVisible(m_storedValue);
        m_ui->Label8->setVisible(m_storedValue);
    });
}

CardForm TFormblxk::form() const
{
    CardForm f;
    f.klx = m_ui->ComboBox1->currentText();
    f.khkh = m_ui->Edit1->text();
    f.khmc = m_ui->Edit2->text();
    f.tell = m_ui->Edit5->text();
    f.cash = m_ui->Edit7->text();
    f.spendable = m_ui->Edit8->text();
    // The issue date is read back from Edit6, where load put the opening time.
    f.bkrq = parseDbDateTime(m_ui->Edit6->text());
    f.csrq = m_ui->Edit10->text();
    f.bzsm = m_ui->Edit11->text();
    return f;
}

// The boxes the checks filled in: the amounts, the name taken from the number.
void TFormblxk::showAmounts(const CardForm &f)
{
    m_ui->Edit1->setText(f.khkh);
    m_ui->Edit2->setText(f.khmc);
    m_ui->Edit7->setText(f.cash);
    m_ui->Edit8->setText(f.spendable);
}

void TFormblxk::clearBoxes()
{
    // Edit6 is not in the list, so the issue date keeps the time the window opened across issues.
    for (QLineEdit *e : {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Edit4, m_ui->Edit5, m_ui->Edit7, m_ui->Edit8,
             m_ui->Edit10, m_ui->Edit11})
        e->clear();
    // With the shown card forgotten, a later save passes checkSave no card.
    m_shown.reset();
}

bool TFormblxk::finishWrite(const Outcome &written, const IssueVoucher &voucher, const QString &strleft)
{
    // A refused write is shown, and nothing is printed or cleared.
    if (!written.ok()) {
        outcome::show(written, this);
        return false;
    }
    // The voucher goes to the printer before the operator is told.
    if (m_ui->CheckBox1->isChecked())
        PrintService::instance().printDirect(renderIssueVoucher(voucher, strleft, Clock::now()));
    // Success is shown after any print. The boxes are then emptied, which also forgets the shown
    // card.
    outcome::show(written, this);
    clearBoxes();
    return true;
}

void TFormblxk::issue()
{
    showingDbErrors([&] {
        Tdbhouse &db = *context().db;
        const Result<IssuePlan> checked = checkIssue(db, form());
        // The boxes get the checked form back even when the check refuses, so the operator sees
        // the number, name and amounts it settled on.
        showAmounts(checked.value.form);
        if (!outcome::show(checked, this))
            return;
        QString password;
        // A password is asked only when the plan needs one. Leaving the dialog drops the issue
        // with nothing written.
        if (checked.value.needsPassword) {
            const auto entered = m_newPassword(this);
            if (!entered)
                return;
            password = *entered;
        }
        const Result<IssuedCard> issued
            = issueCard(db, *context().session, *context().settings, checked.value, password);
        // Focus returns to the type box for the next issue only when the write succeeded.
        if (finishWrite(issued, issued.value.voucher, context().settings->strleft))
            m_ui->ComboBox1->setFocus();
    });
}

void TFormblxk::showCard()
{
    showingDbErrors([&] {
        // The previous card is forgotten first, so a failed search leaves nothing for a save to
        // refer to.
        m_shown.reset();
        const Result<ShownCard> found = findCard(*context().db, m_ui->Edit1->text(), m_ui->ComboBox1->currentText());
        if (!outcome::show(found, this))
            return;
        const ShownCard &c = found.value;
        m_ui->Edit2->setText(c.khmc);
        m_ui->Edit3->setText(c.sfzh);
        m_ui->Edit5->setText(c.tell);
        m_ui->Edit4->setText(c.addr);
        m_ui->Edit7->setText(c.cvalue.toString(2));
        m_ui->Edit8->setText(c.ye.toString(2));
        m_ui->Edit10->setText(c.csrq);
        // Kept only after a successful search, as the card a later save refers to.
        m_shown = c;
    });
}

void TFormblxk::save()
{
    showingDbErrors([&] {
        Tdbhouse &db = *context().db;
        // checkSave gets m_shown, which may be empty, together with the boxes as they are now.
        const Result<SavePlan> checked = checkSave(db, m_shown, form());
        // Only the two amounts are written back here, even when the check refuses.
        m_ui->Edit7->setText(checked.value.form.cash);
        m_ui->Edit8->setText(checked.value.form.spendable);
        if (!outcome::show(checked, this))
            return;
        std::optional<CardPasswords> passwords;
        // When no passwords are asked for, nullopt is passed on to saveCard. Leaving the dialog
        // cancels the save.
        if (checked.value.askPasswords) {
            passwords = m_passwordChange(this);
            if (!passwords)
                return;
        }
        const Result<IssueVoucher> saved
            = saveCard(db, *context().session, *context().settings, checked.value, passwords);
        // A save passes an empty strleft to the voucher, while an issue passes the setting's
        // value.
        if (finishWrite(saved, saved.value, {}))
            m_ui->Edit1->setFocus();
    });
}

void TFormblxk::reprint()
{
    QString number;
    // Cancelling the input box stops the reprint before any database work.
    if (!Messages::instance().input(QStringLiteral("系统提示"), QStringLiteral("请输入卡号"), number))
        return;
    showingDbErrors([&] {
        const auto voucher = reprintVoucher(*context().db, *context().session, number);
        // When no voucher is returned, nothing is previewed and nothing more is said here.
        if (voucher)
            PrintService::instance().preview(renderIssueVoucher(*voucher, {}, Clock::now()));
    });
}

bool TFormblxk::enterPressed(QObject *watched)
{
    // Returns true when Enter was handled, and false to let the event reach the base filter.
    QWidget *next = nullptr;
    if (watched == m_ui->ComboBox1)
        next = m_ui->Edit1;
    else if (watched == m_ui->Edit1)
        next = m_ui->Edit2;
    else if (watched == m_ui->Edit2)
        next = m_ui->Edit5;
    else if (watched == m_ui->Edit5)
        next = m_storedValue ? static_cast<QWidget *>(m_ui->Edit7) : m_ui->Edit10;
    else if (watched == m_ui->Edit7) {
        // An empty cash amount keeps focus in the box but still swallows the Enter.
        if (m_ui->Edit7->text().isEmpty())
            return true;
        // The spendable amount starts as a copy of the cash. For example, 100 typed as cash puts
        // 100 in spendable, which the operator may then change.
        m_ui->Edit8->setText(m_ui->Edit7->text());
        next = m_ui->Edit8;
    } else if (watched == m_ui->Edit8)
        next = m_ui->Edit10;
    else if (watched == m_ui->Edit10)
        next = m_ui->Edit11;
    else if (watched == m_ui->Edit11)
        next = m_ui->BitBtn1;
    if (!next)
        return false;
    next->setFocus();
    return true;
}

bool TFormblxk::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is swallowed only when enterPressed handled it. Other keys, and boxes it does not
        // know, reach the base filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterPressed(watched))
            return true;
    }
    if (event->type() == QEvent::FocusOut && watched == m_ui->Edit10) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const QString refusal = birthdayRefusal(m_ui->Edit10->text());
        // A refused birthday is reported unless focus left because the window lost activation or a
        // pop-up opened. Switching windows or opening a menu therefore raises no message.
        if (!refusal.isEmpty() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            Messages::instance().info(refusal);
            // Focus is put back on a later pass of the event loop, once the focus change in
            // progress has finished, rather than inside the FocusOut itself.
            QTimer::singleShot(0, m_ui->Edit10, [edit = m_ui->Edit10] { edit->setFocus(); });
        }
    }
    // The birthday box's focus-out still goes to the base filter, so the box loses focus normally
    // first.
    return MdiChild::eventFilter(watched, event);
}

} // namespace quorvel
