/*
 * Runs the tariff list window: a filter row over Tariffs::query, buttons that open the add and
 * change dialogs, delete through Tariffs::remove, and export of the grid. The last filter run is
 * kept in m_filter, so each reload after an add, change or delete shows the same filtered list.
 * The dialogs and the exporter are std::function members built in the constructor.
 */
#include "masterdata/ui/tformjfsz.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/columnwidth.h"
#include "masterdata/ui/tformxgjs.h"
#include "masterdata/ui/tformxzsz.h"
#include "ui_tformjfsz.h"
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
    , m_ui(std::make_unique<Ui::TFormjfsz>())
{
    m_ui->setupUi(this);
    m_ui->cbType->lineEdit()->setMaxLength(columnWidth(u"x_csb"_s, u"clx"_s));
    // The empty first entry is passed on as an empty holiday filter.
    m_ui->cbHoliday->addItem(QString()); // any flag
    m_ui->cbHoliday->addItems(Tariffs::holidayFlags());
    connect(m_ui->btnQuery, &QPushButton::clicked, this, &TFormjfsz::runQuery);
    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFormjfsz::addTariff);
    connect(m_ui->btnChange, &QPushButton::clicked, this, &TFormjfsz::changeTariff);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFormjfsz::deleteTariff);
    connect(m_ui->btnExport, &QPushButton::clicked, this, &TFormjfsz::exportToExcel);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QWidget::close);

    // Runs with the default empty filter, so the window opens on every tariff.
    reload();
    reloadTypes();
}

TFormjfsz::~TFormjfsz() = default;

QComboBox *TFormjfsz::typeBox() const
{
    return m_ui->cbType;
}

QComboBox *TFormjfsz::holidayBox() const
{
    return m_ui->cbHoliday;
}

MasterDataGrid *TFormjfsz::grid() const
{
    return m_ui->DBGrid1;
}

void TFormjfsz::reload()
{
    showingDbErrors([this] { m_ui->DBGrid1->setReadOnlyRows(Tariffs::listDef(), m_tariffs.query(m_filter)); });
}

void TFormjfsz::reloadTypes()
{
    showingDbErrors([this] {
        const QString typed = m_ui->cbType->currentText();
        m_ui->cbType->clear();
        m_ui->cbType->addItems(m_tariffs.types());
        // The typed text is put back after the list is refilled, so a reload does not lose the
        // operator's filter text.
        m_ui->cbType->setEditText(typed);
    });
}

void TFormjfsz::runQuery()
{
    // The boxes are read only here, so edits not yet queried do not affect later reloads.
    m_filter = {m_ui->cbType->currentText(), m_ui->cbHoliday->currentText()};
    reload();
}

void TFormjfsz::addTariff()
{
    if (m_addDialog)
        m_addDialog(this);
    reload();
    // An add can bring a new type, so the type list is refilled along with the grid.
    reloadTypes();
}

void TFormjfsz::changeTariff()
{
    const auto row = m_ui->DBGrid1->currentRow();
    if (!row || !m_changeDialog)
        return;
    // The listed row goes through inputOf, so the dialog gets the numbers as plain text.
    m_changeDialog(this, Tariffs::inputOf(*row));
    reload();
}

void TFormjfsz::deleteTariff()
{
    const auto row = m_ui->DBGrid1->currentRow();
    if (!row)
        return;
    if (!Messages::instance().question(Tariffs::deleteQuestion()))
        return;
    showingDbErrors([&] {
        // Tariffs::remove answers done when the row is already gone, so only a refusal is shown.
        const Outcome r = m_tariffs.remove(row->iid);
        if (!r.ok())
            outcome::show(r, this, outcome::Box::Plain);
    });
    reload();
}

void TFormjfsz::exportToExcel()
{
    if (m_ui->DBGrid1->rowCount() == 0 || !m_exporter)
        return;
    m_exporter(m_ui->DBGrid1);
}

} // namespace quorvel
