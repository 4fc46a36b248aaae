#include "masterdata/ui/itemfilterpanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/columnwidth.h"
#include "widgets/formhelpers.h"
#include "widgets/masterdatagrid.h"

namespace quorvel {

ItemFilterPanel::ItemFilterPanel(QWidget *parent)
    : QWidget(parent)
{
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("editName"));
    m_name->setMaxLength(columnWidth(QStringLiteral("sfxmb"), QStringLiteral("xmmc")));
    m_initials = new QLineEdit(this);
    m_initials->setObjectName(QStringLiteral("editPyjsm"));
    m_initials->setMaxLength(columnWidth(QStringLiteral("sfxmb"), QStringLiteral("Pyjsm")));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("cbDl"));
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("cbXl"));
    m_category->setMinimumWidth(100);
    m_class->setMinimumWidth(100);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("项目名称"), this));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("拼音检索码"), this));
    layout->addWidget(m_initials);
    layout->addWidget(new QLabel(QStringLiteral("大类"), this));
    layout->addWidget(m_category);
    layout->addWidget(new QLabel(QStringLiteral("小类"), this));
    layout->addWidget(m_class);
    layout->addStretch();
}

void ItemFilterPanel::fill(ChargeItems &items)
{
    for (auto [box, values] : {std::pair {m_category, items.categories()}, std::pair {m_class, items.classes()}}) {
        box->clear();
        box->addItem(QString()); // no filter
        box->addItems(values);
        box->setCurrentIndex(0);
    }
}

ItemFilter ItemFilterPanel::filter() const
{
    return {m_name->text().trimmed(), m_initials->text().trimmed(), m_category->currentText(), m_class->currentText()};
}

bool ItemFilterPanel::showMatches(ChargeItems &items, MasterDataGrid *grid, const GridDef &def) const
{
    bool found = false;
    showingDbErrors([&] {
        const QList<TableRow> rows = items.query(filter());
        grid->setReadOnlyRows(def, rows);
        found = !rows.isEmpty();
    });
    return found;
}

} // namespace quorvel
