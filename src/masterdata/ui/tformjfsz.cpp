#include "masterdata/ui/tformjfsz.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/columnwidth.h"
#include "masterdata/ui/tformxgjs.h"
#include "masterdata/ui/tformxzsz.h"
#include "widgets/formhelpers.h"
#include "widgets/gridexport.h"
#include "widgets/masterdatagrid.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormjfsz::TFormjfsz(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_tariffs(*context.db)
    , m_addDialog([context](QWidget *p) { TFormxzsz::open(context, p); })
    , m_changeDialog([context](QWidget *p, const TariffInput &current) { TFormxgjs::open(context, current, p); })
    , m_exporter([](QTableView *grid) { return ExportGridToExcel(grid); })
{
    setObjectName(u"Formjfsz"_s);
    setWindowTitle(u"交费设置"_s);

    auto *filter = makeGroupBox(this, u"GroupBox1"_s, u"查询条件"_s);
    m_type = makeEditableCombo(filter, u"cbType"_s, columnWidth(u"x_csb"_s, u"clx"_s));
    m_type->setMinimumWidth(140);
    m_holiday = new QComboBox(filter);
    m_holiday->setObjectName(u"cbHoliday"_s);
    m_holiday->addItem(QString()); // any flag
    m_holiday->addItems(Tariffs::holidayFlags());
    auto *query = makeButton(filter, u"btnQuery"_s, u"查询"_s);
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->addWidget(new QLabel(u"船类别"_s, filter));
    filterRow->addWidget(m_type);
    filterRow->addWidget(new QLabel(u"是否节假日"_s, filter));
    filterRow->addWidget(m_holiday);
    filterRow->addWidget(query);
    filterRow->addStretch();

    auto *add = makeButton(this, u"btnAdd"_s, u"新增"_s);
    auto *change = makeButton(this, u"btnChange"_s, u"修改"_s);
    auto *del = makeButton(this, u"btnDelete"_s, u"删除"_s);
    auto *toExcel = makeButton(this, u"btnExport"_s, u"导出Excel"_s);
    auto *back = makeButton(this, u"btnReturn"_s, u"返回"_s);
    connect(query, &QPushButton::clicked, this, &TFormjfsz::runQuery);
    connect(add, &QPushButton::clicked, this, &TFormjfsz::addTariff);
    connect(change, &QPushButton::clicked, this, &TFormjfsz::changeTariff);
    connect(del, &QPushButton::clicked, this, &TFormjfsz::deleteTariff);
    connect(toExcel, &QPushButton::clicked, this, &TFormjfsz::exportToExcel);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {add, change, del, toExcel, back})
        tools->addWidget(b);
    tools->addStretch();

    m_grid = new MasterDataGrid(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);

    reload();
    reloadTypes();
}

void TFormjfsz::reload()
{
    showingDbErrors([this] { m_grid->setReadOnlyRows(Tariffs::listDef(), m_tariffs.query(m_filter)); });
}

void TFormjfsz::reloadTypes()
{
    showingDbErrors([this] {
        const QString typed = m_type->currentText();
        m_type->clear();
        m_type->addItems(m_tariffs.types());
        m_type->setEditText(typed);
    });
}

void TFormjfsz::runQuery()
{
    m_filter = {m_type->currentText(), m_holiday->currentText()};
    reload();
}

void TFormjfsz::addTariff()
{
    if (m_addDialog)
        m_addDialog(this);
    reload();
    reloadTypes();
}

void TFormjfsz::changeTariff()
{
    const auto row = m_grid->currentRow();
    if (!row || !m_changeDialog)
        return;
    m_changeDialog(this, Tariffs::inputOf(*row));
    reload();
}

void TFormjfsz::deleteTariff()
{
    const auto row = m_grid->currentRow();
    if (!row)
        return;
    if (!Messages::instance().question(Tariffs::deleteQuestion()))
        return;
    showingDbErrors([&] {
        const Outcome r = m_tariffs.remove(row->iid);
        if (!r.ok())
            outcome::show(r, this, outcome::Box::Plain);
    });
    reload();
}

void TFormjfsz::exportToExcel()
{
    if (m_grid->rowCount() == 0 || !m_exporter)
        return;
    m_exporter(m_grid);
}

} // namespace quorvel
