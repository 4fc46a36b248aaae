/*
 * Maximises its frame on the first show, unless keepDesignedSize fixed the size. In that case the
 * frame's flags leave out the maximise button, and they are applied again each time the widget
 * gets a new parent frame.
 */
#include "widgets/maximizedmdichild.h"

#include <QEvent>
#include <QMdiSubWindow>

namespace quorvel {

bool MaximizedMdiChild::event(QEvent *event)
{
    const bool handled = MdiChild::event(event);
    // The frame often arrives after keepDesignedSize has run, so its flags are set again once the
    // parent changes.
    if (event->type() == QEvent::ParentChange)
        fixFrame();
    return handled;
}

void MaximizedMdiChild::keepDesignedSize(const QSize &size)
{
    m_fixedSize = true;
    m_maximized = true; // as if done: never maximised
    setFixedSize(size);
    fixFrame();
}

void MaximizedMdiChild::fixFrame()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!m_fixedSize || !frame)
        return;
    const bool shown = frame->isVisible();
    // Setting window flags hides a widget, so the frame is shown again if it was visible.
    frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    if (shown)
        frame->show();
}

void MaximizedMdiChild::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Only the first show maximises, so a size the operator chooses later is kept.
    if (m_maximized)
        return;
    m_maximized = true;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->showMaximized();
}

} // namespace quorvel
