#include "widgets/ttsfm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel {

Ttsfm::Ttsfm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("tsfm"));
    setWindowTitle(QStringLiteral("信息提示框"));
    setModal(false);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("Animate1"));
    m_indicator->setTextVisible(false);
    m_indicator->setRange(0, 1); // idle until started

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_indicator);
    setMinimumWidth(320);
}

void Ttsfm::start(const QString &text)
{
    m_label->setText(text);
    m_indicator->setRange(0, 0); // busy
    show();
    raise();
    repaint();
    // Let the window system map and paint the box before the work blocks the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Ttsfm::stop()
{
    m_indicator->setRange(0, 1);
    close();
}

void Ttsfm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Ttsfm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void whileWaiting(QWidget *parent, const QString &text, const std::function<void()> &work)
{
    Ttsfm wait(parent);
    wait.start(text);
    const auto close = qScopeGuard([&] { wait.stop(); });
    work();
}

} // namespace quorvel
