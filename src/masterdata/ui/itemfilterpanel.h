#pragma once

#include <memory>

#include <QWidget>

#include "masterdata/chargeitems.h"

namespace Ui {
class ItemFilterPanel;
}

class QComboBox;
class QLineEdit;

namespace quorvel {

class MasterDataGrid;

// The four filter boxes of the item query and the batch price change: name
// prefix, initials, category and class.
class ItemFilterPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemFilterPanel)
public:
    explicit ItemFilterPanel(QWidget *parent = nullptr);
    ~ItemFilterPanel() override;

    // Fills the category and class lists; both boxes start empty.
    void fill(ChargeItems &items);
    ItemFilter filter() const;
    // Shows the matching items in the grid laid out by def; false when none
    // matched or the database failed (the failure is shown to the operator).
    bool showMatches(ChargeItems &items, MasterDataGrid *grid, const GridDef &def) const;

    QLineEdit *nameBox() const;
    QLineEdit *initialsBox() const;
    QComboBox *categoryBox() const;
    QComboBox *classBox() const;

private:
    std::unique_ptr<Ui::ItemFilterPanel> m_ui;
};

} // namespace quorvel
