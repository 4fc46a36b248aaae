/*
 * Asks for a new card password twice and hands back the confirmed entry. The OK button and Enter
 * in the second box run confirm(), and the context-menu action rejects. confirm() runs check()
 * and, only when it passes, stores the second box's text in m_result before accepting. ask()
 * builds the dialog on the stack, runs it modally and returns password(), so a rejected or closed
 * dialog yields nullopt.
 */
#include "cards/ui/tmmlr99_fm.h"

#include <QAction>
#include <QKeyEvent>

#include "core/messages.h"
#include "ui_tmmlr99_fm.h"
#include "widgets/numerickeyfilter.h"

namespace quorvel {

Tmmlr99_fm::Tmmlr99_fm(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::Tmmlr99_fm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("mmlr99_fm"));
    maskWithStars(this);
    m_ui->StatusBar1->setText(QStringLiteral("密码长度不能大于7位"));
    connect(m_ui->btnOk, &QPushButton::clicked, this, &Tmmlr99_fm::confirm);

    auto *quit = new QAction(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("N1"));
    connect(quit, &QAction::triggered, this, &QDialog::reject);
    addAction(quit);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_ui->Edit2->installEventFilter(this);
    m_ui->Edit3->installEventFilter(this);
    NumericKeyFilter::install(m_ui->Edit2);
}

Tmmlr99_fm::~Tmmlr99_fm() = default;

void Tmmlr99_fm::setStatus(const QString &text)
{
    m_ui->StatusBar1->setText(text);
}

std::optional<QString> Tmmlr99_fm::ask(QWidget *parent, const QString &status)
{
    Tmmlr99_fm dialog(parent);
    // ask() always calls setStatus, so its status argument replaces the text the constructor set,
    // and an empty argument leaves the status bar blank.
    dialog.setStatus(status);
    dialog.exec();
    return dialog.password();
}

QString Tmmlr99_fm::check(const QString &newPassword, const QString &confirmation)
{
    // The checks run in this order, so ("123", "") is refused for the missing confirmation, and
    // only two non-empty, different entries reach the mismatch text.
    if (newPassword.isEmpty())
        return QStringLiteral("请输入新确认密码！");
    if (confirmation.isEmpty())
        return QStringLiteral("请重输确认密码！");
    if (newPassword != confirmation)
        return QStringLiteral("新密码与确认密码不相符,请重输！");
    return {};
}

void Tmmlr99_fm::maskWithStars(QWidget *dialog)
{
    dialog->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void Tmmlr99_fm::confirm()
{
    const QString refusal = check(m_ui->Edit2->text(), m_ui->Edit3->text());
    if (!refusal.isEmpty()) {
        Messages::instance().info(refusal);
        (m_ui->Edit2->text().isEmpty() ? m_ui->Edit2 : m_ui->Edit3)->setFocus();
        return;
    }
    m_result = m_ui->Edit3->text();
    accept();
}

bool Tmmlr99_fm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_ui->Edit3)
                confirm();
            else if (!m_ui->Edit2->text().isEmpty())
                m_ui->Edit3->setFocus();
            // Return and Enter are consumed in both boxes, so the dialog's own default-button
            // handling never sees them. In the first box an empty entry keeps focus where it is.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
