/*
 * Runs the stock count window. reload reads the open count into m_rows and rebuilds the
 * QStandardItemModel from countGrid's columns, shading the read-only ones. Each edit to the pdsl
 * column reaches counted through itemChanged; counted stores the value by the row's iid and moves
 * down the column. m_loading keeps counted quiet while the grid is rebuilt, and m_workedOn holds
 * the line that finishCount closes. Start, finish, export and print each work on the database, and
 * start and finish reload the grid afterwards.
 */
#include "stock/ui/tformcppd.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "core/clock.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "stock/countsheet.h"
#include "stock/stockcount.h"
#include "stock/stockdocuments.h"
#include "stock/texts.h"
#include "ui_tformcppd.h"
#include "widgets/displaydelegate.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Read-only cells are shaded.
const QColor kShade(0xF0, 0xF0, 0xE0);

// The counted column's editor takes only what a numeric box takes.
class CountedDelegate final : public DisplayDelegate {
public:
    using DisplayDelegate::DisplayDelegate;
    // The base editor is built first and the numeric key filter is added on top, so the counted
    // cell keeps DisplayDelegate's handling.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = DisplayDelegate::createEditor(parent, option, index);
        NumericKeyFilter::install(editor);
        return editor;
    }
};

} // namespace

TFormcppd::TFormcppd(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormcppd>())
    , m_saveDialog([](QWidget *p, const QString &proposed) { return QFileDialog::getSaveFileName(p, {}, proposed); })
{
    m_ui->setupUi(this);
    QPushButton *help = makeHelpButton(m_ui->GroupBox1);
    // The help button goes right after spSkinButton4 in the row and comes before the grid in tab
    // order.
    m_ui->row->insertWidget(m_ui->row->indexOf(m_ui->spSkinButton4) + 1, help);
    QWidget::setTabOrder(help, m_ui->DBGrid1);

    const GridDef def = countGrid();
    m_model = new QStandardItemModel(this);
    QStringList captions;
    for (const GridColumn &c : def.columns)
        captions << c.caption;
    m_model->setHorizontalHeaderLabels(captions);
    // The counted delegate is attached by this index, so m_countedColumn must be set before the
    // delegates below.
    m_countedColumn = def.indexOf(u"pdsl"_s);
    m_ui->DBGrid1->setModel(m_model);
    m_ui->DBGrid1->setItemDelegate(new DisplayDelegate(m_ui->DBGrid1));
    m_ui->DBGrid1->setItemDelegateForColumn(m_countedColumn, new CountedDelegate(m_ui->DBGrid1));
    // A key typed on the grid starts the editor with it: the same keys pass there.
    NumericKeyFilter::install(m_ui->DBGrid1);
    for (int c = 0; c < def.columns.size(); ++c) {
        m_ui->DBGrid1->setColumnWidth(c, def.columns.at(c).width);
        m_ui->DBGrid1->setColumnHidden(c, def.columns.at(c).hidden);
    }

    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &TFormcppd::startCount);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &TFormcppd::finishCount);
    connect(m_ui->spSkinButton3, &QPushButton::clicked, this, &TFormcppd::exportCount);
    connect(m_ui->btnPrint, &QPushButton::clicked, this, &TFormcppd::printCount);
    connect(m_ui->spSkinButton4, &QPushButton::clicked, this, &QWidget::close);
    connect(m_model, &QStandardItemModel::itemChanged, this, &TFormcppd::counted);

    // If reading the classes fails, ComboBox1 stays empty, but reload still runs.
    showingDbErrors([&] { m_ui->ComboBox1->addItems(stockClasses(*context.db)); });
    reload();
}

TFormcppd::~TFormcppd() = default;

void TFormcppd::reload()
{
    Rows rows;
    // On a DbError the grid and m_rows keep their previous content.
    if (!showingDbErrors([&] { rows = openCount(*context().db); }))
        return;
    m_rows = rows;
    // The first row's iid stands for the whole count; with no rows it is read from an empty Row.
    m_workedOn = dbInt(m_rows.value(0).value(u"iid"_s));
    const GridDef def = countGrid();
    // While m_loading is true, counted ignores any itemChanged raised during the rebuild.
    m_loading = true;
    m_model->setRowCount(0);
    for (const Row &r : m_rows) {
        QList<QStandardItem *> cells;
        for (const GridColumn &c : def.columns) {
            auto *cell = new QStandardItem;
            const QVariant v = r.value(c.name);
            // Quantities go in as plain text in the edit role, so the editor opens on that text
            // and counted reads it back; dates and other values are display data only.
            if (c.kind == CellKind::Quantity)
                cell->setData(Money::fromVariant(v).toPlainString(), Qt::EditRole);
            else if (c.kind == CellKind::Date)
                cell->setData(dbDateTime(v).date(), Qt::DisplayRole);
            else
                cell->setData(dbText(v), Qt::DisplayRole);
            cell->setEditable(!c.readOnly);
            if (c.readOnly)
                cell->setBackground(kShade);
            cells << cell;
        }
        m_model->appendRow(cells);
    }
    m_loading = false;
}

void TFormcppd::startCount()
{
    showingDbErrors([&] {
        Tdbhouse &db = *context().db;
        const Outcome check = checkStartCount(db);
        // The check's message is shown first, and the count starts only when both show and confirm
        // return true.
        if (!outcome::show(check, this) || !outcome::confirm(check))
            return;
        outcome::show(quorvel::startCount(db, *context().session, m_ui->ComboBox1->currentText()), this);
    });
    // reload runs even when no count started; then the cursor is placed on the counted cell of the
    // first row.
    reload();
    if (m_model->rowCount() > 0) {
        m_ui->DBGrid1->setCurrentIndex(m_model->index(0, m_countedColumn));
        m_ui->DBGrid1->setFocus();
    }
}

void TFormcppd::counted(QStandardItem *cell)
{
    // Skips a rebuild in progress, any other column, and rows beyond m_rows; reload rebuilds
    // m_rows and the model together.
    if (m_loading || cell->column() != m_countedColumn || cell->row() >= m_rows.size())
        return;
    const int row = cell->row();
    const qint64 iid = dbInt(m_rows.at(row).value(u"iid"_s));
    Outcome stored;
    showingDbErrors([&] { stored = setCounted(*context().db, iid, cell->data(Qt::EditRole).toString()); });
    if (!outcome::show(stored, this)) {
        // The grid shows the count open now, perhaps started afresh elsewhere; a "盘点完成" already
        // on its way (its click moved the focus here) still means the count the operator worked on.
        const qint64 workedOn = m_workedOn;
        reload();
        m_workedOn = workedOn;
        return;
    }
    // Counting goes down the column.
    if (row + 1 < m_model->rowCount())
        m_ui->DBGrid1->setCurrentIndex(m_model->index(row + 1, m_countedColumn));
}

void TFormcppd::finishCount()
{
    if (m_model->rowCount() == 0)
        return;
    // Read before the commit below, which may find that count gone.
    const qint64 shownLine = m_workedOn;
    // A value still in its editor is stored first: the editor commits as it loses the focus.
    m_ui->DBGrid1->setFocus();
    showingDbErrors([&] { outcome::show(quorvel::finishCount(*context().db, shownLine), this); });
    // Afterwards the grid shows whichever count is open, if any.
    reload();
}

void TFormcppd::exportCount()
{
    // An empty grid skips the database read; the exported rows come from countExportRows, not from
    // the grid.
    if (m_model->rowCount() == 0)
        return;
    TRowDatas rows;
    if (!showingDbErrors([&] { rows = countExportRows(*context().db); }))
        return;
    if (rows.isEmpty()) {
        Messages::instance().message(stocktext::nothingToExport());
        return;
    }
    // With no dialog set, chosen stays empty and the export stops without a message;
    // countExportName supplies the proposed name.
    const QString chosen = m_saveDialog ? m_saveDialog(this, countExportName()) : QString();
    if (chosen.isEmpty())
        return;
    try {
        // The name gets ".xls" as the operator typed it, extension or not.
        ExportRowsToXls(rows, chosen + u".xls"_s);
    } catch (const ExportError &e) {
        // A failed write shows its own message and skips the "exported" confirmation.
        Messages::instance().message(e.message());
        return;
    }
    Messages::instance().message(stocktext::exported());
}

void TFormcppd::printCount()
{
    showingDbErrors([&] {
        // Without settings the sheet gets an empty strleft; its time stamp is Clock::now() at the
        // moment of printing.
        const QString strleft = context().settings ? context().settings->strleft : QString();
        PrintService::instance().preview(
            renderCountSheet(countSheetRows(*context().db, u"cppdb"_s), strleft, Clock::now()));
    });
}

} // namespace quorvel
