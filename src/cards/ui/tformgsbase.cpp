/*
 * Shared behaviour of the loss-report, cancellation and replacement windows. A subclass builds its
 * form, then hands its boxes and buttons to wire(), which prepares them and sends Enter and
 * password focus loss through eventFilter to the subclass's enterPressed and passwordLeft hooks.
 * Look-ups read the card and password boxes through lookup() and write results back through
 * fill(). changeFlag runs the check, ask, perform and reset sequence that the loss and
 * cancellation windows both reuse, inside showingDbErrors. Every helper reads m_boxes, so wire
 * must run before any of them.
 */
#include "cards/ui/tformgsbase.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "cards/cardmodel.h"
#include "core/columnwidth.h"
#include "core/tglobal.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormgsBase::TFormgsBase(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
{
}

void TFormgsBase::wire(const Boxes &boxes, int cardWidth)
{
    m_boxes = boxes;
    m_boxes.card->setMaxLength(cardWidth);
    m_boxes.password->setEchoMode(QLineEdit::Password);
    m_boxes.name->setReadOnly(true);
    // None of the buttons is auto-default, so pressing Enter in a box is left to the event filter.
    for (QPushButton *b : {m_boxes.ok, m_boxes.hiddenOk, m_boxes.back})
        b->setAutoDefault(false);
    m_boxes.hiddenOk->hide();
    // The visible button only forwards its click to the hidden one, so confirm() runs from a
    // single connection whichever button is clicked.
    connect(m_boxes.ok, &QPushButton::clicked, m_boxes.hiddenOk, &QPushButton::click);
    connect(m_boxes.hiddenOk, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_boxes.back, &QPushButton::clicked, this, &QWidget::close);
    // Only the line edits that exist when wire runs are filtered; a box created later gets no
    // Enter or focus handling.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->installEventFilter(this);
}

int TFormgsBase::numberOrIdWidth()
{
    // The box takes either a card number or an identity number, so it is sized to the wider of the
    // two columns.
    return std::max(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")),
        columnWidth(QStringLiteral("fkb"), QStringLiteral("sfzh")));
}

CardCipher TFormgsBase::cipher() const
{
    return cardCipher(*context().settings);
}

CardLookup TFormgsBase::lookup(bool byIdNumber) const
{
    return {m_boxes.card->text(), m_boxes.password->text(), byIdNumber};
}

void TFormgsBase::fill(const LossCard &card)
{
    // A failed look-up can return a card with an empty number; skipping it keeps what the operator
    // typed.
    if (card.khkh.isEmpty())
        return;
    m_boxes.card->setText(card.khkh);
    m_boxes.name->setText(card.khmc);
}

void TFormgsBase::clearBoxes()
{
    for (QLineEdit *box : {m_boxes.card, m_boxes.password, m_boxes.name})
        box->clear();
}

void TFormgsBase::findByNumberOrId()
{
    showingDbErrors([&] {
        const Result<LossCard> found = findCardByNumberOrId(*context().db, m_boxes.card->text());
        if (!outcome::show(found, this))
            return;
        fill(found.value);
        m_boxes.password->setFocus();
    });
}

void TFormgsBase::changeFlag(
    const std::function<Result<LossCard>(Tdbhouse &, const CardCipher &, const CardLookup &)> &check,
    const std::function<Outcome(Tdbhouse &, const QString &)> &perform)
{
    showingDbErrors([&] {
        Tdbhouse &db = *context().db;
        // lookup(true) lets the check treat the card box as a card number or an identity number.
        const Result<LossCard> checked = check(db, cipher(), lookup(true));
        // The card is filled before the outcome is shown, so the holder's name is visible while
        // the message or question is on screen.
        fill(checked.value);
        if (!outcome::show(checked, this) || !outcome::confirm(checked))
            return;
        if (!outcome::show(perform(db, checked.value.khkh), this))
            return;
        // The boxes are cleared only after perform succeeds; any refusal leaves the entries in
        // place for correction.
        clearBoxes();
        m_boxes.card->setFocus();
    });
}

bool TFormgsBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows the Enter so MdiChild never sees it; an Enter the subclass
        // leaves unhandled falls through.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterPressed(watched))
            return true;
    } else if (event->type() == QEvent::FocusOut && watched == m_boxes.password) {
        // Not when a message box or another window takes the focus: only leaving for another control.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            passwordLeft();
    }
    return MdiChild::eventFilter(watched, event);
}

} // namespace quorvel
