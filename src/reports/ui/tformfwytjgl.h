#pragma once

#include "widgets/maximizedmdichild.h"

class QTabWidget;

namespace quorvel {

class QueryWindow;
struct QueryDef;

// The waiter commission statistics: the lines each waiter served and the
// commission per waiter, on two pages with their own criteria.
class TFormfwytjgl final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormfwytjgl)
public:
    explicit TFormfwytjgl(const AppContext &context, QWidget *parent = nullptr);
    ~TFormfwytjgl() override;

    QueryWindow *linesPage() const { return m_lines; }
    QueryWindow *totalsPage() const { return m_totals; }
    QTabWidget *pages() const { return m_pages; }

private:
    QueryWindow *addPage(const QueryDef &query);

    QTabWidget *m_pages = nullptr;
    QueryWindow *m_lines = nullptr;
    QueryWindow *m_totals = nullptr;
};

} // namespace quorvel
