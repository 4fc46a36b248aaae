/*
 * Lists packages in the left grid and, whenever the current row there changes, the items of that
 * package in the right grid. Creating goes through a replaceable dialog, after which the package
 * list is reloaded. Deleting a package or an item asks first, then reloads the affected grid.
 * Database errors in loads and deletes go through showingDbErrors.
 */
#include "masterdata/ui/tformtcsz.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>

#include "masterdata/ui/tformxztc.h"
#include "ui_tformtcsz.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/masterdatagrid.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormtcsz::TFormtcsz(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_packages(*context.db, *context.session)
    , m_createDialog([context](QWidget *p) { TFormxztc::open(context, p); })
    , m_ui(std::make_unique<Ui::TFormtcsz>())
{
    m_ui->setupUi(this);
    m_ui->DBGrid1->setReadOnlyRows(Packages::listDef(), {});
    m_ui->DBGrid2->setReadOnlyRows(Packages::itemsDef(), {});
    m_ui->tools->insertWidget(4, makeHelpButton(this));
    connect(m_ui->btnAddPackage, &QPushButton::clicked, this, &TFormtcsz::createPackage);
    connect(m_ui->btnDeletePackage, &QPushButton::clicked, this, &TFormtcsz::deletePackage);
    connect(m_ui->btnDeleteItem, &QPushButton::clicked, this, &TFormtcsz::deleteItem);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QWidget::close);

    connect(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFormtcsz::showItems);
    reloadPackages();
}

TFormtcsz::~TFormtcsz() = default;

MasterDataGrid *TFormtcsz::packageGrid() const
{
    return m_ui->DBGrid1;
}

MasterDataGrid *TFormtcsz::itemGrid() const
{
    return m_ui->DBGrid2;
}

QString TFormtcsz::currentPackage() const
{
    const auto row = m_ui->DBGrid1->currentRow();
    // A package is identified by its tcmc text; the result is empty when no row is current, which
    // callers treat as nothing chosen.
    return row ? row->text(u"tcmc"_s) : QString();
}

void TFormtcsz::reloadPackages()
{
    showingDbErrors([this] { m_ui->DBGrid1->setReadOnlyRows(Packages::listDef(), m_packages.packages()); });
    // The item grid is refreshed after every package reload, since the current package may be gone
    // or different.
    showItems();
}

void TFormtcsz::showItems()
{
    const QString package = currentPackage();
    if (package.isEmpty()) {
        m_ui->DBGrid2->setReadOnlyRows(Packages::itemsDef(), {});
        return;
    }
    showingDbErrors([&] { m_ui->DBGrid2->setReadOnlyRows(Packages::itemsDef(), m_packages.items(package)); });
}

void TFormtcsz::createPackage()
{
    if (m_createDialog)
        m_createDialog(this);
    // Reloads even when no dialog is set or the dialog was cancelled.
    reloadPackages();
}

void TFormtcsz::deletePackage()
{
    const QString package = currentPackage();
    if (package.isEmpty())
        return;
    if (!Messages::instance().question(Packages::packageDeleteQuestion(package)))
        return;
    // The list is reloaded whether or not the delete succeeded, so it shows what the database
    // holds.
    showingDbErrors([&] { m_packages.removePackage(package); });
    reloadPackages();
}

void TFormtcsz::deleteItem()
{
    const auto item = m_ui->DBGrid2->currentRow();
    if (!item)
        return;
    if (!Messages::instance().question(Packages::itemDeleteQuestion(item->text(u"xmmc"_s))))
        return;
    // The item is removed by its row's iid; its xmmc name is used only in the question.
    showingDbErrors([&] { m_packages.removeItem(item->iid); });
    showItems();
}

} // namespace quorvel
