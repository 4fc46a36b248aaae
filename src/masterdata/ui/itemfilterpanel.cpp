/*
 * Holds the four filter boxes of a charge-item search, fills the two lists from ChargeItems, packs
 * the boxes into an ItemFilter and runs the query into a MasterDataGrid. fill must run before the
 * lists offer any choice, and showMatches reads the boxes afresh on each call.
 */
#include "masterdata/ui/itemfilterpanel.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/columnwidth.h"
#include "ui_itemfilterpanel.h"
#include "widgets/formhelpers.h"
#include "widgets/masterdatagrid.h"

namespace quorvel {

ItemFilterPanel::ItemFilterPanel(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ItemFilterPanel>())
{
    m_ui->setupUi(this);
    // Both edits are capped at the widths of the sfxmb columns they filter.
    m_ui->editName->setMaxLength(columnWidth(QStringLiteral("sfxmb"), QStringLiteral("xmmc")));
    m_ui->editPyjsm->setMaxLength(columnWidth(QStringLiteral("sfxmb"), QStringLiteral("Pyjsm")));
}

ItemFilterPanel::~ItemFilterPanel() = default;

QLineEdit *ItemFilterPanel::nameBox() const
{
    return m_ui->editName;
}

QLineEdit *ItemFilterPanel::initialsBox() const
{
    return m_ui->editPyjsm;
}

QComboBox *ItemFilterPanel::categoryBox() const
{
    return m_ui->cbDl;
}

QComboBox *ItemFilterPanel::classBox() const
{
    return m_ui->cbXl;
}

void ItemFilterPanel::fill(ChargeItems &items)
{
    for (auto [box, values] : {std::pair {m_ui->cbDl, items.categories()}, std::pair {m_ui->cbXl, items.classes()}}) {
        box->clear();
        // The empty entry at index 0 is what filter() passes on as no category or class.
        box->addItem(QString()); // no filter
        box->addItems(values);
        box->setCurrentIndex(0);
    }
}

ItemFilter ItemFilterPanel::filter() const
{
    // The two edits are trimmed; the combo texts are passed on as shown.
    return {m_ui->editName->text().trimmed(), m_ui->editPyjsm->text().trimmed(), m_ui->cbDl->currentText(),
        m_ui->cbXl->currentText()};
}

bool ItemFilterPanel::showMatches(ChargeItems &items, MasterDataGrid *grid, const GridDef &def) const
{
    bool found = false;
    showingDbErrors([&] {
        const QList<TableRow> rows = items.query(filter());
        grid->setReadOnlyRows(def, rows);
        // found is set only after the rows are shown, so a failure inside the lambda leaves it
        // false.
        found = !rows.isEmpty();
    });
    return found;
}

} // namespace quorvel
