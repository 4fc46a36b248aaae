#include "masterdata/ui/tformtcsz.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/ui/tformxztc.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/masterdatagrid.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormtcsz::TFormtcsz(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_packages(*context.db, *context.session)
    , m_createDialog([context](QWidget *p) { TFormxztc::open(context, p); })
{
    setObjectName(u"Formtcsz"_s);
    setWindowTitle(u"套餐设置"_s);

    m_packageGrid = new MasterDataGrid(this);
    m_packageGrid->setObjectName(u"DBGrid1"_s);
    m_packageGrid->setReadOnlyRows(Packages::listDef(), {});
    m_itemGrid = new MasterDataGrid(this);
    m_itemGrid->setObjectName(u"DBGrid2"_s);
    m_itemGrid->setReadOnlyRows(Packages::itemsDef(), {});

    auto *create = makeButton(this, u"btnAddPackage"_s, u"新增套餐"_s);
    auto *dropPackage = makeButton(this, u"btnDeletePackage"_s, u"删除套餐"_s);
    auto *dropItem = makeButton(this, u"btnDeleteItem"_s, u"删除一条记录"_s);
    auto *back = makeButton(this, u"btnReturn"_s, u"返回"_s);
    auto *helpButton = makeHelpButton(this);
    connect(create, &QPushButton::clicked, this, &TFormtcsz::createPackage);
    connect(dropPackage, &QPushButton::clicked, this, &TFormtcsz::deletePackage);
    connect(dropItem, &QPushButton::clicked, this, &TFormtcsz::deleteItem);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {create, dropPackage, dropItem, back, helpButton})
        tools->addWidget(b);
    tools->addStretch();

    auto *grids = new QHBoxLayout;
    grids->addWidget(m_packageGrid, 1);
    grids->addWidget(m_itemGrid, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(grids, 1);

    connect(m_packageGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFormtcsz::showItems);
    reloadPackages();
}

QString TFormtcsz::currentPackage() const
{
    const auto row = m_packageGrid->currentRow();
    return row ? row->text(u"tcmc"_s) : QString();
}

void TFormtcsz::reloadPackages()
{
    showingDbErrors([this] { m_packageGrid->setReadOnlyRows(Packages::listDef(), m_packages.packages()); });
    showItems();
}

void TFormtcsz::showItems()
{
    const QString package = currentPackage();
    if (package.isEmpty()) {
        m_itemGrid->setReadOnlyRows(Packages::itemsDef(), {});
        return;
    }
    showingDbErrors([&] { m_itemGrid->setReadOnlyRows(Packages::itemsDef(), m_packages.items(package)); });
}

void TFormtcsz::createPackage()
{
    if (m_createDialog)
        m_createDialog(this);
    reloadPackages();
}

void TFormtcsz::deletePackage()
{
    const QString package = currentPackage();
    if (package.isEmpty())
        return;
    if (!Messages::instance().question(Packages::packageDeleteQuestion(package)))
        return;
    showingDbErrors([&] { m_packages.removePackage(package); });
    reloadPackages();
}

void TFormtcsz::deleteItem()
{
    const auto item = m_itemGrid->currentRow();
    if (!item)
        return;
    if (!Messages::instance().question(Packages::itemDeleteQuestion(item->text(u"xmmc"_s))))
        return;
    showingDbErrors([&] { m_packages.removeItem(item->iid); });
    showItems();
}

} // namespace quorvel
