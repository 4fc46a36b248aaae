#pragma once

#include <memory>

#include "masterdata/chargeitems.h"
#include "widgets/maximizedmdichild.h"

namespace Ui {
class TFormsfxmdjxg;
}

namespace quorvel {

class ItemFilterPanel;
class MasterDataGrid;

// The batch price change: the items of a query get their sales or cost
// prices raised or lowered by a percentage.
class TFormsfxmdjxg final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormsfxmdjxg)
public:
    explicit TFormsfxmdjxg(const AppContext &context, QWidget *parent = nullptr);
    ~TFormsfxmdjxg() override;

    ItemFilterPanel *filterPanel() const;
    MasterDataGrid *grid() const;

    void runQuery();
    void adjust();

private:
    bool fetch();
    void chooseDirection(bool up);
    BatchPriceChange change() const;

    ChargeItems m_items;
    std::unique_ptr<Ui::TFormsfxmdjxg> m_ui;
};

} // namespace quorvel
