#include "widgets/qtmessages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace quorvel {

void QtMessages::info(const QString &text)
{
    QMessageBox::information(m_parent, QStringLiteral("提示"), text);
}

void QtMessages::message(const QString &text)
{
    QMessageBox::information(m_parent, QApplication::applicationDisplayName(), text);
}

bool QtMessages::question(const QString &text)
{
    return QMessageBox::question(
               m_parent, QStringLiteral("询问"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void QtMessages::error(const QString &text)
{
    QMessageBox::critical(m_parent, QStringLiteral("错误"), text);
}

bool QtMessages::input(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = typed;
    return ok;
}

} // namespace quorvel
