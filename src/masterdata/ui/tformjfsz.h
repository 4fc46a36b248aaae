#pragma once

#include <functional>

#include "masterdata/tariffs.h"
#include "widgets/maximizedmdichild.h"

class QComboBox;
class QTableView;

namespace quorvel {

class MasterDataGrid;

// The tariff list: the tariffs of every boat type for ordinary days and
// holidays, queried by type and flag, added, changed, deleted and exported.
class TFormjfsz : public MaximizedMdiChild {
    Q_OBJECT
public:
    // The modal dialogs and the export; tests put their own in place.
    using AddDialog = std::function<void(QWidget *parent)>;
    using ChangeDialog = std::function<void(QWidget *parent, const TariffInput &current)>;
    using Exporter = std::function<bool(QTableView *grid)>;

    explicit TFormjfsz(const AppContext &context, QWidget *parent = nullptr);

    void setAddDialog(AddDialog dialog) { m_addDialog = std::move(dialog); }
    void setChangeDialog(ChangeDialog dialog) { m_changeDialog = std::move(dialog); }
    void setExporter(Exporter exporter) { m_exporter = std::move(exporter); }

    QComboBox *typeBox() const { return m_type; }
    QComboBox *holidayBox() const { return m_holiday; }
    MasterDataGrid *grid() const { return m_grid; }

    void runQuery(); // "查询"
    void addTariff(); // "新增"
    void changeTariff(); // "修改"
    void deleteTariff(); // "删除"
    void exportToExcel(); // "导出Excel"

private:
    void reload(); // the list with the current filter
    void reloadTypes();

    Tariffs m_tariffs;
    TariffFilter m_filter;
    AddDialog m_addDialog;
    ChangeDialog m_changeDialog;
    Exporter m_exporter;
    QComboBox *m_type = nullptr;
    QComboBox *m_holiday = nullptr;
    MasterDataGrid *m_grid = nullptr;
};

} // namespace quorvel
