#pragma once

#include <functional>
#include <memory>

#include "core/tdbhouse.h"
#include "frontdesk/rental/perperson.h"
#include "widgets/maximizedmdichild.h"

class QTableView;

namespace Ui {
class TFormarsfgl;
}

namespace quorvel {

class RowSetModel;

// Per-person charging: a trip sold by the head, billed as settled and ticketed
// in one step; the settled lines of a date range listed, exported, and a wrong
// per-person bill deleted.
class TFormarsfgl final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormarsfgl)
public:
    using Exporter = std::function<bool(QTableView *grid)>;

    explicit TFormarsfgl(const AppContext &context, QWidget *parent = nullptr);
    ~TFormarsfgl() override;

    void setExporter(Exporter exporter) { m_exporter = std::move(exporter); }
    QTableView *grid() const { return m_grid; }

    void issue(); // "开票"
    void previewTicket(); // "打印预览"
    void runQuery(); // "查询"
    void exportList(); // "导出"
    void deleteBill(); // "删除"

private:
    PerPersonInput entry() const; // the entry boxes as typed
    void reloadBoats();
    void updateAmount();
    void printWithIssueChanged(bool ticked);

    std::unique_ptr<Ui::TFormarsfgl> m_ui;
    RowSetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    Rows m_rows; // the listed lines, for the bill number of the chosen one
    Exporter m_exporter;
};

} // namespace quorvel
