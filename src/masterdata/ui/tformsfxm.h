#pragma once

#include <functional>

#include "masterdata/chargeitems.h"
#include "widgets/masterdatawindow.h"

namespace quorvel {

// The charge-item setup window: the grid of every item with its category,
// class, unit, prices, flags and initials.
class TFormsfxm : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TFormsfxm(const AppContext &context, QWidget *parent = nullptr);

    // The boat-type price window the hidden "单价修改" opens (modal; nothing when unset).
    // The boat-type price window (modal), opened without repricing the boats.
    void setPriceWindow(std::function<void(QWidget *parent, bool fromBoatSetup)> open)
    {
        m_priceWindow = std::move(open);
    }

    void find();
    void changePrices();

private:
    ChargeItems m_items;
    std::function<void(QWidget *, bool)> m_priceWindow;
};

} // namespace quorvel
