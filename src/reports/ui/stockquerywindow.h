#pragma once

#include <functional>
#include <optional>

#include "reports/stockqueries.h"
#include "widgets/querywindow.h"

namespace quorvel {

// The stock query windows (库存查询, 产品入库查询, 产品出库查询, 盘点查询):
// the query window with the .xls export of the stock lists and, over the
// archived receipts and issues, voiding a document or deleting one line.
class StockQueryWindow final : public QueryWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockQueryWindow)
public:
    StockQueryWindow(const AppContext &context, StockQuery query, QWidget *parent = nullptr);
    ~StockQueryWindow() override;

    // The file chosen in the save dialog; empty when cancelled (tests replace it).
    using SaveDialog = std::function<QString(QWidget *parent, const QString &proposed, const QString &filter)>;
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }

    void exportXls(); // "导出Excel"
    void voidDocument(); // "入库单整张作废" / "出库单整张作废"
    void deleteLine(); // "删除一条记录"

private:
    // The line under the grid's cursor; none when no row is shown.
    std::optional<QVariantMap> currentLine() const;
    void correct(const std::function<Outcome(const QVariantMap &)> &check,
        const std::function<Outcome(const QVariantMap &)> &perform);

    StockQuery m_stock;
    SaveDialog m_saveDialog;
};

} // namespace quorvel
