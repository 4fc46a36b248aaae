#pragma once

#include <functional>

#include "core/querydef.h"
#include "core/tdbhouse.h"
#include "widgets/maximizedmdichild.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;

namespace quorvel {

class DateEdit;
class RowSetModel;

// A manager query window built from its description: the date range with
// the picker, the criteria, 查询/打印预览/导出Excel/返回, the grid and the
// status-bar totals.
class QueryWindow : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QueryWindow)
public:
    using Exporter = std::function<bool(QTableView *grid)>;
    // Shows the lines of one bill, modally.
    using DetailOpener = std::function<void(QWidget *parent, const Rows &lines)>;

    QueryWindow(const AppContext &context, QueryDef query, QWidget *parent = nullptr);
    ~QueryWindow() override;

    void setExporter(Exporter exporter) { m_exporter = std::move(exporter); }
    void setDetailOpener(DetailOpener opener) { m_detailOpener = std::move(opener); }
    // Rows read at a time from a query with a page key: a few screens.
    void setPageRows(int rows) { m_pageRows = rows; }

    const QueryDef &query() const { return m_query; }
    DateEdit *fromEdit() const { return m_from; }
    DateEdit *toEdit() const { return m_to; }
    QTableView *grid() const { return m_grid; }
    RowSetModel *model() const { return m_model; }
    QStringList totalTexts() const; // the value panels, in order

    QueryInput input() const; // the range and criteria as they stand
    void runQuery(); // "查询"
    void requery(); // the same, without the empty-result message (after a correction)
    void preview(); // "打印预览"
    void exportGrid(); // "导出Excel"
    void showDetail(); // "查看明细"

protected:
    // A command standing before the one named before ("BitBtn4": "返回"); empty: after every other.
    QPushButton *addCommand(
        const QString &name, const QString &caption, const QString &before = QStringLiteral("BitBtn4"));

private:
    void run(bool announceEmpty);
    void showTotals(const QStringList &texts);

    QueryDef m_query;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QList<QWidget *> m_criteria; // one box per criterion
    RowSetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QStatusBar *m_status = nullptr;
    QList<QLabel *> m_values;
    QHBoxLayout *m_commands = nullptr;
    Rows m_rows; // every row of a query without a page key, for the preview
    QueryInput m_shown; // the input of the rows shown: a preview reads them all again
    PageBounds m_bounds; // and within the bounds they were read with
    int m_pageRows = 200;
    Exporter m_exporter;
    DetailOpener m_detailOpener;
};

} // namespace quorvel
