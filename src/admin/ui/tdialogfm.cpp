/*
 * Runs a modal box that accepts only digits. A validator drops non-digit text, and an event filter
 * on the edit catches keys before they reach it. The filter lets Enter accept only when the box is
 * not empty, and answers a printable non-digit key with the password-rule message. ask creates the
 * dialog on the stack and returns its text only when it was accepted.
 */
#include "admin/ui/tdialogfm.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "admin/operators.h"
#include "admin/texts.h"
#include "core/messages.h"
#include "ui_tdialogfm.h"

namespace quorvel {

TDialogfm::TDialogfm(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TDialogfm>())
{
    m_ui->setupUi(this);
    m_ui->Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ui->Edit1));
    // Keys typed into Edit1 pass through eventFilter before the edit sees them.
    m_ui->Edit1->installEventFilter(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDialogfm::~TDialogfm() = default;

QString TDialogfm::text() const
{
    return m_ui->Edit1->text();
}

std::optional<QString> TDialogfm::ask(QWidget *parent)
{
    TDialogfm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

bool TDialogfm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_ui->Edit1 || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (!m_ui->Edit1->text().isEmpty())
            accept();
        // Enter is consumed even when the box is empty, so an empty box never closes the dialog.
        return true;
    }
    const QString typed = key->text();
    // Control characters below 0x20 and DEL (0x7f) count as not printable, so Backspace and Tab
    // still work. For example "a" (0x61) is printable and is not a digit, so it brings up the
    // message and is consumed.
    const bool printable = !typed.isEmpty() && typed.at(0).unicode() >= 0x20 && typed.at(0).unicode() != 0x7f;
    if (printable && (typed.at(0) < u'0' || typed.at(0) > u'9')) {
        Messages::instance().message(operatortext::passwordRule());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
