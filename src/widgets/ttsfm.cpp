#include "widgets/ttsfm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>

#include "ui_ttsfm.h"

namespace quorvel {

// Shows a small centred wait box with a text and a busy progress bar while blocking work runs.
// start shows it and lets it paint, and stop halts the bar and closes it. Enter also closes it.
// whileWaiting wraps a piece of work between start and stop.
Ttsfm::Ttsfm(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::Ttsfm>())
{
    m_ui->setupUi(this); // the bar idles until started
}

Ttsfm::~Ttsfm() = default;

QLabel *Ttsfm::label() const
{
    return m_ui->Label1;
}

QProgressBar *Ttsfm::indicator() const
{
    return m_ui->Animate1;
}

void Ttsfm::start(const QString &text)
{
    m_ui->Label1->setText(text);
    // A range of 0 to 0 makes the bar show busy motion instead of a fill level.
    m_ui->Animate1->setRange(0, 0); // busy
    show();
    raise();
    repaint();
    // Let the window system map and paint the box before the work blocks the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Ttsfm::stop()
{
    // A real range ends the busy motion before the box closes.
    m_ui->Animate1->setRange(0, 1);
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
    // The guard calls stop even when work throws, so the box never stays open after the work ends.
    const auto close = qScopeGuard([&] { wait.stop(); });
    work();
}

} // namespace quorvel
