#include "app/tformmain.h"

#include <QMdiArea>
#include <QStatusBar>

#include "core/session.h"
#include "core/tglobal.h"

namespace quorvel {

TFormmain::TFormmain(TGlobal &settings, Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_session(session)
{
    setObjectName(QStringLiteral("Formmain"));
    setWindowTitle(QStringLiteral("游船计时收费管理系统"));
    auto *area = new QMdiArea(this);
    area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area);
    statusBar()->showMessage(m_session.CurrentOperatorName);
}

} // namespace quorvel
