#include "widgets/mdichild.h"

#include <QMdiSubWindow>

#include "core/session.h"

namespace quorvel {

MdiChild::MdiChild(const AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void MdiChild::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed || !m_context.session)
        return;
    m_placed = true;
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    frame->move(m_context.session->ChildFormLeft, m_context.session->ChildFormTop);
}

} // namespace quorvel
