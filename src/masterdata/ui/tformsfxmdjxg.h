#pragma once

#include "masterdata/chargeitems.h"
#include "widgets/maximizedmdichild.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quorvel {

class ItemFilterPanel;
class MasterDataGrid;

// The batch price change: the items of a query get their sales or cost
// prices raised or lowered by a percentage.
class TFormsfxmdjxg : public MaximizedMdiChild {
    Q_OBJECT
public:
    explicit TFormsfxmdjxg(const AppContext &context, QWidget *parent = nullptr);

    ItemFilterPanel *filterPanel() const { return m_filter; }
    MasterDataGrid *grid() const { return m_grid; }

    void runQuery();
    void adjust();

private:
    bool fetch();
    void chooseDirection(bool up);
    BatchPriceChange change() const;

    ChargeItems m_items;
    ItemFilterPanel *m_filter = nullptr;
    MasterDataGrid *m_grid = nullptr;
    QRadioButton *m_up = nullptr;
    QRadioButton *m_down = nullptr;
    QLineEdit *m_upPercent = nullptr;
    QLineEdit *m_downPercent = nullptr;
    QLabel *m_upLabel = nullptr;
    QLabel *m_downLabel = nullptr;
    QComboBox *m_kind = nullptr;
    QCheckBox *m_round = nullptr;
};

} // namespace quorvel
