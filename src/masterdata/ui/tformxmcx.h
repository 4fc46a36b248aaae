#pragma once

#include <functional>
#include <memory>

#include "masterdata/chargeitems.h"
#include "widgets/maximizedmdichild.h"

namespace Ui {
class TFormxmcx;
}

namespace quorvel {

class ItemFilterPanel;
class MasterDataGrid;

// The charge-item query: items by name, initials, category and class, with
// the export to an .xls file and the delete of one item with its stock row.
class TFormxmcx final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxmcx)
public:
    // Asks for the file to write, proposing a name; empty when cancelled.
    using SaveDialog = std::function<QString(QWidget *parent, const QString &proposed)>;

    explicit TFormxmcx(const AppContext &context, QWidget *parent = nullptr);
    ~TFormxmcx() override;

    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }

    ItemFilterPanel *filterPanel() const;
    MasterDataGrid *grid() const;

    void runQuery();
    void exportToExcel();
    void deleteOne();

private:
    bool fetch(); // false when nothing matched

    ChargeItems m_items;
    SaveDialog m_saveDialog;
    std::unique_ptr<Ui::TFormxmcx> m_ui;
};

} // namespace quorvel
