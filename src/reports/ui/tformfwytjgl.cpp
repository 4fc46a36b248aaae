#include "reports/ui/tformfwytjgl.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/clock.h"
#include "reports/analyses.h"
#include "widgets/dateedit.h"
#include "widgets/querywindow.h"

using namespace Qt::StringLiterals;

namespace quorvel {

TFormfwytjgl::TFormfwytjgl(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
{
    setObjectName(u"Formfwytjgl"_s);
    setWindowTitle(u"提成统计"_s);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    m_lines = addPage(waiterLinesQuery());
    m_totals = addPage(waiterTotalsQuery());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

TFormfwytjgl::~TFormfwytjgl() = default;

QueryWindow *TFormfwytjgl::addPage(const QueryDef &query)
{
    // A page is a query window living inside this one: no session, so it
    // does not place itself, and it stays when its "返回" closes this window.
    AppContext pageContext = context();
    pageContext.session = nullptr;
    auto *page = new QueryWindow(pageContext, query, m_pages);
    page->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto *back = page->findChild<QPushButton *>(u"BitBtn4"_s)) {
        back->disconnect(page);
        connect(back, &QPushButton::clicked, this, &QWidget::close);
    }
    page->fromEdit()->setDate(Clock::today().addDays(-7));
    m_pages->addTab(page, query.caption);
    return page;
}

} // namespace quorvel
