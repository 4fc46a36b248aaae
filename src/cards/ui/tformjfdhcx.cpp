/*
 * Two points-query windows built on one base. PointsQueryWindow::setUpForm binds a generated form
 * whose widgets share their names, fills both date boxes with today and puts a read-only
 * RowSetModel under the grid. fetch validates the dates, calls the subclass's query, keeps the
 * rows and shows the total. TFormjfdhcx lists exchanges filtered by its second radio button,
 * previews them and reverses the selected one. TFormjfsc lists points earned on settled bills and
 * exports them to an .xls file chosen through a replaceable save dialog.
 */
#include "cards/ui/tformjfdhcx.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>

#include "cards/cardqueries.h"
#include "cards/cardquerylayouts.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dbvalue.h"
#include "core/messages.h"
#include "core/texport2excel.h"
#include "core/vocabulary.h"
#include "ui_tformjfdhcx.h"
#include "ui_tformjfsc.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {

// name is the record field a column reads and caption its header. Hidden columns carry data
// without showing it, and every column is read-only.
GridColumn column(const char *name, const char *caption, CellKind kind = CellKind::Text, bool hidden = false)
{
    GridColumn c;
    c.name = QString::fromLatin1(name);
    c.caption = QString::fromUtf8(caption);
    c.kind = kind;
    c.readOnly = true;
    c.hidden = hidden;
    return c;
}

enum class Kind { Exchanges, Earned };

GridDef gridOf(Kind kind)
{
    // The exchange grid carries a hidden iid column, which reverseSelected reads to identify the
    // exchange to reverse; its status column bz is what marks an exchange as reversed.
    if (kind == Kind::Exchanges)
        return {{column("khkh", "卡号"), column("khmc", "姓名"), column("bcdhjf", "本次兑换积分", CellKind::Quantity),
            column("yjf", "余积分", CellKind::Quantity), column("bz", "状态"), column("sm", "备注"),
            column("czy", "操作员"), column("rq", "日期", CellKind::Date), column("addr", "地址", CellKind::Text, true),
            column("tell", "联系电话", CellKind::Text, true), column("iid", "iid", CellKind::Number, true)}};
    return {{column("reallsh", "结帐单号"), column("khkh", "会员卡号"), column("khmc", "名称"),
        column("bcjf", "本次积分", CellKind::Quantity), column("rq", "日期", CellKind::DateTime),
        column("czy", "操作员")}};
}

// Only the day is kept; fetch refuses the query when the date is not valid.
QDate dayOf(const QLineEdit *box)
{
    return parseDbDateTime(box->text()).date();
}

} // namespace

PointsQueryWindow::PointsQueryWindow(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
{
}

PointsQueryWindow::~PointsQueryWindow() = default;

// This is a template so it can work with each generated form class, provided the class has Edit1
// to Edit3, DBGrid1, Total1, Label4, StatusBar1, BitBtn1 and BitBtn2.
template<typename Ui> void PointsQueryWindow::setUpForm(Ui &ui, const GridDef &columns)
{
    ui.setupUi(this);
    ui.StatusBar1->addWidget(ui.Label4);
    ui.StatusBar1->addWidget(ui.Total1);
    connect(ui.BitBtn1, &QPushButton::clicked, this, &PointsQueryWindow::runQuery);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    m_form = {ui.Edit1, ui.Edit2, ui.Edit3, ui.DBGrid1, ui.Total1};
    // The default period is today only, for example both boxes set to 2024-05-01.
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    m_form.from->setText(today);
    m_form.to->setText(today);
    m_form.card->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    // The model is parented to the window, so it is deleted along with it.
    m_model = new RowSetModel(columns, this);
    setReadOnlyGridModel(m_form.grid, m_model);
    m_form.from->setFocus();
}

QTableView *PointsQueryWindow::grid() const
{
    return m_form.grid;
}

QString PointsQueryWindow::total() const
{
    return m_form.total->text();
}

bool PointsQueryWindow::fetch(bool quiet)
{
    // Empty dates are refused before parsing, each case with its own message.
    if (m_form.from->text().isEmpty() || m_form.to->text().isEmpty()) {
        Messages::instance().message(pointstext::datesEmpty());
        return false;
    }
    const QDate from = dayOf(m_form.from);
    const QDate to = dayOf(m_form.to);
    if (!from.isValid() || !to.isValid()) {
        Messages::instance().message(cardquerytext::badDate());
        return false;
    }
    PointsList list;
    // When the database call fails, the rows, grid and total from the previous query stay as they
    // were.
    if (!showingDbErrors([&] { list = query(from, to, m_form.card->text().trimmed()); }))
        return false;
    m_rows = list.rows;
    model()->setRecords(m_rows);
    selectFirstRow(m_form.grid);
    // The total is left blank rather than showing zero when nothing is found.
    m_form.total->setText(list.rows.isEmpty() ? QString() : list.total.toPlainString());
    // quiet lets a refresh after a reversal empty the list without the "nothing found" message.
    if (list.rows.isEmpty() && !quiet)
        Messages::instance().message(nothingFound());
    return true;
}

void PointsQueryWindow::runQuery()
{
    fetch(false);
}

// The exchange dates have pickers.
TFormjfdhcx::TFormjfdhcx(const AppContext &context, QWidget *parent)
    : PointsQueryWindow(context, parent)
    , m_ui(std::make_unique<Ui::TFormjfdhcx>())
{
    setUpForm(*m_ui, gridOf(Kind::Exchanges));
    // The radio labels use the same status words that reverseSelected compares against the bz
    // column.
    m_ui->RadioButton1->setText(exchangestate::normal());
    m_ui->RadioButton2->setText(exchangestate::reversed());
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &TFormjfdhcx::preview);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TFormjfdhcx::reverseSelected);
}

TFormjfdhcx::~TFormjfdhcx() = default;

PointsList TFormjfdhcx::query(const QDate &from, const QDate &to, const QString &card) const
{
    // Whether the second radio button (reversed) is checked is passed as the query's state flag.
    return exchangeList(*context().db, {from, to, card, m_ui->RadioButton2->isChecked()});
}

QString TFormjfdhcx::nothingFound() const
{
    return pointstext::noExchanges();
}

void TFormjfdhcx::preview()
{
    // Preview does nothing until a query has returned rows.
    if (!rows().isEmpty())
        PrintService::instance().preview(pointsExchangesLayout().render(rows(), Clock::now()));
}

void TFormjfdhcx::reverseSelected()
{
    const int row = m_ui->DBGrid1->currentIndex().row();
    // With no current row the index is -1, so the call returns without doing anything.
    if (row < 0 || row >= model()->rowCount())
        return;
    const QVariantMap &exchange = model()->row(row);
    // An exchange that is already reversed is skipped without a message.
    if (dbText(exchange.value(QStringLiteral("bz"))) == exchangestate::reversed())
        return;
    if (!Messages::instance().question(pointstext::askReverse(dbText(exchange.value(QStringLiteral("khkh"))))))
        return;
    Outcome done;
    const qint64 iid = dbInt(exchange.value(QStringLiteral("iid")));
    if (!showingDbErrors([&] { done = reverseExchange(*context().db, iid); }))
        return;
    if (!done.ok())
        outcome::show(done, this);
    // The list is refreshed whatever the outcome, and quietly, so the grid shows the state now
    // stored.
    fetch(true);
}

// The earned-points dates are typed.
TFormjfsc::TFormjfsc(const AppContext &context, QWidget *parent)
    : PointsQueryWindow(context, parent)
    , m_ui(std::make_unique<Ui::TFormjfsc>())
    , m_saveDialog([](QWidget *p, const QString &proposed) {
        return QFileDialog::getSaveFileName(p, QString(), proposed, QStringLiteral("Excel (*.xls)"));
    })
{
    setUpForm(*m_ui, gridOf(Kind::Earned));
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TFormjfsc::exportRows);
}

TFormjfsc::~TFormjfsc() = default;

PointsList TFormjfsc::query(const QDate &from, const QDate &to, const QString &card) const
{
    return earnedPoints(*context().db, {from, to, card});
}

QString TFormjfsc::nothingFound() const
{
    return pointstext::noEarned();
}

void TFormjfsc::exportRows()
{
    // The export re-runs the query first, so the file follows the current dates and card box
    // rather than what was last shown.
    if (!fetch(false) || model()->rowCount() == 0)
        return;
    // The header row ends in an empty cell, and each data row below ends in one too, so all rows
    // have seven cells.
    TRowDatas rows {{QStringLiteral("会员卡号"), QStringLiteral("名称"), QStringLiteral("结帐单号"),
        QStringLiteral("本次积分"), QStringLiteral("日期"), QStringLiteral("操作员"), QString()}};
    for (int r = 0; r < model()->rowCount(); ++r) {
        const QVariantMap &v = model()->row(r);
        rows << TColDatas {dbText(v.value(QStringLiteral("khkh"))), dbText(v.value(QStringLiteral("khmc"))),
            dbText(v.value(QStringLiteral("reallsh"))),
            Money::fromVariant(v.value(QStringLiteral("bcjf"))).toPlainString(),
            dbDateTime(v.value(QStringLiteral("rq"))).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            dbText(v.value(QStringLiteral("czy"))), QString()};
    }
    // With no save dialog set, or when the dialog is cancelled, nothing is exported.
    const QString chosen = m_saveDialog ? m_saveDialog(this, QStringLiteral("消费积分生成明细")) : QString();
    if (chosen.isEmpty())
        return;
    try {
        ExportRowsToXls(rows, xlsFileName(chosen));
    } catch (const ExportError &e) {
        Messages::instance().message(e.message());
        return;
    }
    Messages::instance().message(cardquerytext::exported());
}

} // namespace quorvel
