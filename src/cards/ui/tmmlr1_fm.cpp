/*
 * A modal password-change dialog with three boxes that check treats as the old password, the new
 * password and the confirmation. Enter moves through the boxes and confirms on the last one.
 * confirm either shows the refusal and focuses a box, or stores the first and third boxes in
 * m_result and accepts. ask() builds, runs and reads the dialog in one call. Keys are screened
 * twice: a validator on each box, and an event filter that refuses non-digits in the first two
 * boxes.
 */
#include "cards/ui/tmmlr1_fm.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

#include "cards/ui/tmmlr99_fm.h"
#include "core/messages.h"
#include "ui_tmmlr1_fm.h"
#include "widgets/numerickeyfilter.h"

namespace quorvel {

namespace {

bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// The character a key types, or a null QChar for keys that type nothing printable.
QChar typedChar(const QKeyEvent *e)
{
    const QString text = e->text();
    // Control characters below 0x20 and DEL count as nothing typed, so editing and navigation keys
    // pass through unchecked.
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f)
        return QChar();
    return text.at(0);
}

// Keys are filtered as they are typed; this also keeps pasted text in line.
void allowOnly(QLineEdit *edit, const QString &allowed)
{
    // The validator is parented to the box, so it is deleted along with it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), edit));
}

} // namespace

Tmmlr1_fm::Tmmlr1_fm(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::Tmmlr1_fm>())
{
    m_ui->setupUi(this);
    Tmmlr99_fm::maskWithStars(this);
    allowOnly(m_ui->Edit1, QStringLiteral("[0-9]*"));
    allowOnly(m_ui->Edit2, QStringLiteral("[0-9]*"));
    allowOnly(m_ui->Edit3, QStringLiteral("[0-9.]*"));
    connect(m_ui->btnOk, &QPushButton::clicked, this, &Tmmlr1_fm::confirm);
    connect(m_ui->N1, &QAction::triggered, this, &QDialog::reject);

    for (QLineEdit *edit : {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3})
        edit->installEventFilter(this);
    NumericKeyFilter::install(m_ui->Edit3);
}

Tmmlr1_fm::~Tmmlr1_fm() = default;

void Tmmlr1_fm::setStatus(const QString &text)
{
    m_ui->StatusBar1->setText(text);
}

std::optional<PasswordChange> Tmmlr1_fm::ask(QWidget *parent, const QString &status)
{
    Tmmlr1_fm dialog(parent);
    dialog.setStatus(status);
    // The exec result is not read; what passwords() returns decides the outcome.
    dialog.exec();
    return dialog.passwords();
}

QString Tmmlr1_fm::check(const QString &oldPassword, const QString &newPassword, const QString &confirmation)
{
    // An empty old password is refused here, before the new password and confirmation go through
    // Tmmlr99_fm::check.
    if (oldPassword.isEmpty())
        return QStringLiteral("请重输新密码！");
    return Tmmlr99_fm::check(newPassword, confirmation);
}

void Tmmlr1_fm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // In the middle of the screen, wherever the window that opened it stands.
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Tmmlr1_fm::confirm()
{
    const QString refusal = check(m_ui->Edit1->text(), m_ui->Edit2->text(), m_ui->Edit3->text());
    if (!refusal.isEmpty()) {
        Messages::instance().message(refusal);
        // The focus goes to the first empty box, or to the third box when all are filled. For
        // example, with "123" in Edit1 and Edit2 empty, it lands on Edit2.
        QLineEdit *back = m_ui->Edit1->text().isEmpty() ? m_ui->Edit1
            : m_ui->Edit2->text().isEmpty()             ? m_ui->Edit2
                                                        : m_ui->Edit3;
        back->setFocus();
        return;
    }
    // m_result pairs the first box with the third box's text, and is set only once check has
    // returned no refusal.
    m_result = PasswordChange {m_ui->Edit1->text(), m_ui->Edit3->text()};
    accept();
}

bool Tmmlr1_fm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (isEnter(key)) {
        // Enter in the third box always runs confirm. In an empty first or second box Enter is
        // swallowed without moving on.
        if (edit == m_ui->Edit3)
            confirm();
        else if (edit && !edit->text().isEmpty())
            (edit == m_ui->Edit1 ? m_ui->Edit2 : m_ui->Edit3)->setFocus();
        return true;
    }
    const QChar c = typedChar(key);
    if (c.isNull())
        return QDialog::eventFilter(watched, event);
    // Only the first two boxes refuse non-digits here, swallowing the key with a message; the
    // third box relies on its validator and the numeric filter.
    if (edit != m_ui->Edit3 && (c < u'0' || c > u'9')) {
        Messages::instance().message(QStringLiteral("密码为数字且最长为7位"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
