#include "widgets/maximizedmdichild.h"

#include <QMdiSubWindow>

namespace quorvel {

void MaximizedMdiChild::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (m_maximized)
        return;
    m_maximized = true;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->showMaximized();
}

} // namespace quorvel
