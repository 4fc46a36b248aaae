#pragma once

#include "frontdesk/settlement/creditunits.h"
#include "widgets/masterdatawindow.h"

namespace quorvel {

// The credit units with their discounts: a small window of its own size.
class TFormqddw : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TFormqddw(const AppContext &context, QWidget *parent = nullptr);

    void find(); // "查询": a unit by its whole name

private:
    CreditUnits m_units;
};

} // namespace quorvel
