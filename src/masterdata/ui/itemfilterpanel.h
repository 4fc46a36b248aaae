#pragma once

#include <QWidget>

#include "masterdata/chargeitems.h"

class QComboBox;
class QLineEdit;

namespace quorvel {

class MasterDataGrid;

// The four filter boxes of the item query and the batch price change: name
// prefix, initials, category and class.
class ItemFilterPanel : public QWidget {
    Q_OBJECT
public:
    explicit ItemFilterPanel(QWidget *parent = nullptr);

    // Fills the category and class lists; both boxes start empty.
    void fill(ChargeItems &items);
    ItemFilter filter() const;
    // Shows the matching items in the grid laid out by def; false when none
    // matched or the database failed (the failure is shown to the operator).
    bool showMatches(ChargeItems &items, MasterDataGrid *grid, const GridDef &def) const;

    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *initialsBox() const { return m_initials; }
    QComboBox *categoryBox() const { return m_category; }
    QComboBox *classBox() const { return m_class; }

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_initials = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_class = nullptr;
};

} // namespace quorvel
