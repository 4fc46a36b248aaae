#include "widgets/mdichild.h"

#include <utility>

#include <QEvent>
#include <QMdiSubWindow>

#include "core/session.h"

namespace quorvel {

MdiChild::MdiChild(const AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QMdiSubWindow *MdiChild::frame() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void MdiChild::watchFrame()
{
    QMdiSubWindow *current = frame();
    if (current == m_watchedFrame)
        return;
    if (m_watchedFrame)
        m_watchedFrame->removeEventFilter(this);
    m_watchedFrame = current;
    if (m_watchedFrame)
        m_watchedFrame->installEventFilter(this);
}

bool MdiChild::eventFilter(QObject *watched, QEvent *event)
{
    // The frame asks this window to close while it closes itself; that close
    // goes through as a plain one.
    if (watched == m_watchedFrame && event->type() == QEvent::Close)
        m_frameClosing = true;
    return QWidget::eventFilter(watched, event);
}

bool MdiChild::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        watchFrame();
    if (event->type() != QEvent::Close)
        return QWidget::event(event);

    const bool fromFrame = std::exchange(m_frameClosing, false);
    const bool handled = QWidget::event(event);
    // Closed from inside (a back button, a key, close()) and not refused:
    // the frame goes too. Its own close finds this window closing already.
    if (!fromFrame && event->isAccepted() && m_watchedFrame && m_watchedFrame == frame()) {
        m_watchedFrame->close();
        m_frameClosing = false;
    }
    return handled;
}

void MdiChild::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchFrame();
    if (m_placed || !m_context.session)
        return;
    m_placed = true;
    QWidget *placed = frame() ? static_cast<QWidget *>(frame()) : this;
    placed->move(m_context.session->ChildFormLeft, m_context.session->ChildFormTop);
}

} // namespace quorvel
