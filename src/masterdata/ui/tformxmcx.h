#pragma once

#include <functional>

#include "masterdata/chargeitems.h"
#include "widgets/maximizedmdichild.h"

namespace quorvel {

class ItemFilterPanel;
class MasterDataGrid;

// The charge-item query: items by name, initials, category and class, with
// the export to an .xls file and the delete of one item with its stock row.
class TFormxmcx : public MaximizedMdiChild {
    Q_OBJECT
public:
    // Asks for the file to write, proposing a name; empty when cancelled.
    using SaveDialog = std::function<QString(QWidget *parent, const QString &proposed)>;

    explicit TFormxmcx(const AppContext &context, QWidget *parent = nullptr);

    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }

    ItemFilterPanel *filterPanel() const { return m_filter; }
    MasterDataGrid *grid() const { return m_grid; }

    void runQuery();
    void exportToExcel();
    void deleteOne();

private:
    bool fetch(); // false when nothing matched

    ChargeItems m_items;
    SaveDialog m_saveDialog;
    ItemFilterPanel *m_filter = nullptr;
    MasterDataGrid *m_grid = nullptr;
};

} // namespace quorvel
