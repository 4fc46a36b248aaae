/*
 * Runs the card password change window, with four boxes in order: card number, old password, new
 * password and confirmation. Enter moves through them. Each password box is checked by
 * checkPasswordChangeBox before focus moves on, and Enter in the last box presses the hidden
 * handler button, which calls change. change hands all four values to changeCardPassword and
 * closes the window once outcome::show reports success. The two free helpers are also used by the
 * refund window.
 */
#include "cards/ui/tdgdwfm.h"

#include <QAction>
#include <QKeyEvent>

#include "cards/cardmodel.h"
#include "core/columnwidth.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "ui_tdgdwfm.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

void wireCardWindowButtons(QWidget *window, QPushButton *ok, QPushButton *handler, QPushButton *back)
{
    // The visible button only forwards to the handler's click, so a mouse click and Enter in the
    // last box both reach the one slot connected to the handler.
    QObject::connect(ok, &QPushButton::clicked, handler, &QPushButton::click);
    QObject::connect(back, &QPushButton::clicked, window, &QWidget::close);
    auto *close = new QAction(QStringLiteral("返回"), window);
    close->setObjectName(QStringLiteral("N1"));
    close->setShortcut(Qt::Key_Escape);
    // WidgetWithChildrenShortcut lets Esc work while focus sits in any box of this window, but not
    // from other windows.
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
    // ActionsContextMenu turns the window's actions, this 返回 item included, into its right-click
    // menu.
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool isEnterPress(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    // Both the main Return key and the keypad Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

Tdgdwfm::Tdgdwfm(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::Tdgdwfm>())
{
    m_ui->setupUi(this);
    m_ui->Edit4->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    wireCardWindowButtons(this, m_ui->spSkinButton1, m_ui->BitBtn1, m_ui->spSkinButton2);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &Tdgdwfm::change);
    // These boxes report to this window's eventFilter, which turns Enter in them into focus moves
    // and checks.
    for (QLineEdit *box : {m_ui->Edit4, m_ui->Edit1, m_ui->Edit2, m_ui->Edit3})
        box->installEventFilter(this);
    m_ui->Edit4->setFocus();
}

Tdgdwfm::~Tdgdwfm() = default;

CardPasswordChange Tdgdwfm::typed() const
{
    return {m_ui->Edit4->text(), m_ui->Edit1->text(), m_ui->Edit2->text(), m_ui->Edit3->text()};
}

void Tdgdwfm::change()
{
    // The lambda runs inside showingDbErrors. The window closes only when outcome::show returns
    // true for the result.
    showingDbErrors([&] {
        const Outcome o = changeCardPassword(*context().db, cardCipher(*context().settings), typed());
        if (outcome::show(o, this))
            close();
    });
}

void Tdgdwfm::enterFrom(PasswordChangeBox box)
{
    // Each Enter rechecks the box it came from against everything typed so far. A refused check is
    // shown and keeps focus where it is.
    const Outcome o = checkPasswordChangeBox(box, typed());
    if (!outcome::show(o, this))
        return;
    switch (box) {
    case PasswordChangeBox::Old:
        m_ui->Edit2->setFocus();
        break;
    case PasswordChangeBox::New:
        m_ui->Edit3->setFocus();
        break;
    case PasswordChangeBox::Confirmation:
        // Enter in the confirmation box acts as a press of 确定 through the handler, so change runs
        // with all four boxes.
        m_ui->BitBtn1->click();
        break;
    }
}

bool Tdgdwfm::eventFilter(QObject *watched, QEvent *event)
{
    // Events other than an Enter press go to the base filter unchanged.
    if (!isEnterPress(event))
        return MdiChild::eventFilter(watched, event);
    // Enter in the card number box is not checked here; it just moves focus to the old password.
    if (watched == m_ui->Edit4)
        m_ui->Edit1->setFocus();
    else if (watched == m_ui->Edit1)
        enterFrom(PasswordChangeBox::Old);
    else if (watched == m_ui->Edit2)
        enterFrom(PasswordChangeBox::New);
    else if (watched == m_ui->Edit3)
        enterFrom(PasswordChangeBox::Confirmation);
    else
        return MdiChild::eventFilter(watched, event);
    // Returning true swallows the Enter, so the box does not also handle it.
    return true;
}

} // namespace quorvel
