#pragma once

#include <functional>
#include <memory>

#include "masterdata/tariffs.h"
#include "widgets/maximizedmdichild.h"

namespace Ui {
class TFormjfsz;
}

class QComboBox;
class QTableView;

namespace quorvel {

class MasterDataGrid;

// The tariff list: the tariffs of every boat type for ordinary days and
// holidays, queried by type and flag, added, changed, deleted and exported.
class TFormjfsz final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormjfsz)
public:
    // The modal dialogs and the export; tests put their own in place.
    using AddDialog = std::function<void(QWidget *parent)>;
    using ChangeDialog = std::function<void(QWidget *parent, const TariffInput &current)>;
    using Exporter = std::function<bool(QTableView *grid)>;

    explicit TFormjfsz(const AppContext &context, QWidget *parent = nullptr);
    ~TFormjfsz() override;

    void setAddDialog(AddDialog dialog) { m_addDialog = std::move(dialog); }
    void setChangeDialog(ChangeDialog dialog) { m_changeDialog = std::move(dialog); }
    void setExporter(Exporter exporter) { m_exporter = std::move(exporter); }

    QComboBox *typeBox() const;
    QComboBox *holidayBox() const;
    MasterDataGrid *grid() const;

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
    std::unique_ptr<Ui::TFormjfsz> m_ui;
};

} // namespace quorvel
