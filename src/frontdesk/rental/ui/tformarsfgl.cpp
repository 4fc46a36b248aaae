/*
 * Per-person charging window. The operator picks a boat type, then a boat, types the head count
 * and price (the amount follows), picks a payment method and issues a bill. The bill is printed
 * directly when the tick box is set, and the tick is saved to the settings as strjdyz. Below, a
 * list shows the settled lines between two dates, with their count and total; export and delete
 * act on that list. Every database step runs inside showingDbErrors, so errors are shown rather
 * than thrown out of the slots.
 */
#include "frontdesk/rental/ui/tformarsfgl.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "core/clock.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "core/vocabulary.h"
#include "frontdesk/rental/perperson.h"
#include "ui_tformarsfgl.h"
#include "widgets/formhelpers.h"
#include "widgets/gridexport.h"
#include "widgets/gridhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

GridDef listColumns()
{
    return {{
        {.name = u"fjh"_s, .caption = u"船号"_s, .width = 70},
        {.name = u"fjmc"_s, .caption = u"船名称"_s, .width = 120},
        {.name = u"xmmcbz"_s, .caption = u"项目名称"_s, .width = 140},
        {.name = u"dw"_s, .caption = u"单位"_s, .width = 50},
        {.name = u"sl"_s, .caption = u"人数"_s, .kind = CellKind::Quantity, .width = 60},
        {.name = u"yfhdj"_s, .caption = u"单价"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"jzfs"_s, .caption = u"收款方式"_s, .width = 90},
        {.name = u"zkhje"_s, .caption = u"实收金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"djsj"_s, .caption = u"登记时间"_s, .kind = CellKind::DateTime, .width = 150},
        {.name = u"czy"_s, .caption = u"操作员"_s, .width = 80},
    }};
}

} // namespace

TFormarsfgl::TFormarsfgl(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormarsfgl>())
    , m_exporter([](QTableView *grid) { return ExportGridToExcel(grid); })
{
    m_ui->setupUi(this);
    setObjectName(u"Formarsfgl"_s);
    setWindowTitle(u"按人收费管理"_s);
    m_model = new RowSetModel(listColumns(), this);
    m_grid = m_ui->DBGrid1;
    setReadOnlyGridModel(m_grid, m_model);

    // Filled before the connections below, so filling triggers no reload.
    m_ui->ComboBox3->addItems(perPersonMethods());
    connect(m_ui->ComboBox1, &QComboBox::currentTextChanged, this, &TFormarsfgl::reloadBoats);
    connect(m_ui->ComboBox3, &QComboBox::currentIndexChanged, this, &TFormarsfgl::reloadBoats);
    connect(m_ui->Edit1, &QLineEdit::textEdited, this, &TFormarsfgl::updateAmount);
    connect(m_ui->Edit2, &QLineEdit::textEdited, this, &TFormarsfgl::updateAmount);
    connect(m_ui->CheckBox1, &QCheckBox::clicked, this, &TFormarsfgl::printWithIssueChanged);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormarsfgl::issue);
    connect(m_ui->prt, &QPushButton::clicked, this, &TFormarsfgl::previewTicket);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TFormarsfgl::runQuery);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TFormarsfgl::exportList);
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &TFormarsfgl::deleteBill);
    connect(m_ui->BitBtn5, &QPushButton::clicked, this, &QWidget::close);

    showingDbErrors([this] {
        // Blocked so filling the types triggers no boat reload; -1 leaves no type chosen.
        const QSignalBlocker quiet(m_ui->ComboBox1);
        m_ui->ComboBox1->addItems(perPersonBoatTypes(*this->context().db));
        m_ui->ComboBox1->setCurrentIndex(-1);
    });
    {
        // The first method is chosen quietly, without a boat reload.
        const QSignalBlocker quiet(m_ui->ComboBox3);
        m_ui->ComboBox3->setCurrentIndex(0);
    }
    m_ui->ComboBox2->clear();
    m_ui->Edit3->clear();
    // Ticked only when strjdyz is yes; without settings it stays unticked.
    m_ui->CheckBox1->setChecked(context.settings && context.settings->strjdyz == yesno::yes());
    // Both dates start at today, so the first query lists today's lines.
    m_ui->Edit4->fillToday();
    m_ui->Edit5->fillToday();
    runQuery();
}

TFormarsfgl::~TFormarsfgl() = default;

void TFormarsfgl::reloadBoats()
{
    // Cleared first, so a change of type never leaves the previous type's boats; an empty type
    // leaves the list empty.
    m_ui->ComboBox2->clear();
    const QString type = m_ui->ComboBox1->currentText();
    if (type.isEmpty())
        return;
    showingDbErrors([&] {
        m_ui->ComboBox2->addItems(perPersonBoats(*context().db, type));
        m_ui->ComboBox2->setCurrentIndex(-1);
    });
}

void TFormarsfgl::updateAmount()
{
    // textEdited fires only on typing; when perPersonAmount gives nothing, Edit3 keeps its text.
    if (const auto amount = perPersonAmount(m_ui->Edit1->text(), m_ui->Edit2->text()))
        m_ui->Edit3->setText(*amount);
}

void TFormarsfgl::printWithIssueChanged(bool ticked)
{
    showingDbErrors([&] {
        // clicked fires only on the operator's click, and the setting is saved at once.
        context().settings->strjdyz = yesno::of(ticked);
        context().settings->Save();
    });
}

PerPersonInput TFormarsfgl::entry() const
{
    // The boat is empty when none is chosen; the order follows PerPersonInput's fields.
    return {m_ui->ComboBox1->currentText(),
        m_ui->ComboBox2->currentIndex() < 0 ? QString() : m_ui->ComboBox2->currentText(), m_ui->Edit1->text(),
        m_ui->Edit2->text(), m_ui->Edit3->text(), m_ui->ComboBox3->currentText()};
}

void TFormarsfgl::issue()
{
    const PerPersonInput input = entry();
    showingDbErrors([&] {
        const TGlobal &settings = *context().settings;
        const Result<PerPersonBill> bill = issuePerPersonBill(*context().db, *context().session, settings, input);
        // A refused bill is shown and nothing is printed.
        if (!bill.ok()) {
            outcome::show(bill, this);
            return;
        }
        // Printed once the bill is stored; a failing printer leaves the bill as it is.
        if (m_ui->CheckBox1->isChecked())
            PrintService::instance().printDirect(
                renderPerPersonTicket(bill.value.ticket, settings.strleft, Clock::now()));
        // The list is re-read before the success message, so it already holds the new bill.
        runQuery();
        outcome::show(bill, this);
    });
}

void TFormarsfgl::previewTicket()
{
    const PerPersonInput input = entry();
    showingDbErrors([&] {
        // Checks the input only and stores nothing; the ticket is built with the current time.
        const Result<PerPersonSale> sale = checkPerPersonSale(input);
        if (!outcome::show(sale, this))
            return;
        const TGlobal &settings = *context().settings;
        const QDateTime now = Clock::now();
        PrintService::instance().preview(renderPerPersonTicket(
            perPersonTicket(*context().db, sale.value, *context().session, settings, now), settings.strleft, now));
    });
}

void TFormarsfgl::runQuery()
{
    showingDbErrors([this] {
        // The dates go in as typed; a refusal is shown and the previous rows stay.
        const Result<SettledLineList> list = settledLines(*context().db, m_ui->Edit4->text(), m_ui->Edit5->text());
        if (!outcome::show(list, this))
            return;
        // Kept so deleteBill can read zdlsh of the grid's current row.
        m_rows = list.value.rows;
        m_model->setRecords(m_rows);
        // Panel2 gets the row count and Panel4 the total.
        m_ui->Panel2->setText(QString::number(m_rows.size()));
        m_ui->Panel4->setText(list.value.total.toPlainString());
    });
}

void TFormarsfgl::exportList()
{
    // An empty list exports nothing.
    if (m_model->rowCount() > 0)
        m_exporter(m_grid);
}

void TFormarsfgl::deleteBill()
{
    // A list that holds rows always has a chosen one: the first until another is clicked.
    const QModelIndex current = m_grid->currentIndex();
    // Row 0 when no index is current. An empty list gives an empty bill number, which goes to the
    // check as it is.
    const int row = current.isValid() ? current.row() : 0;
    const QString bill = row < m_rows.size() ? dbText(m_rows.at(row).value(u"zdlsh"_s)) : QString();
    const Outcome check = checkDeletePerPersonBill(*context().session, bill);
    if (!outcome::show(check, this) || !outcome::confirm(check))
        return;
    showingDbErrors([&] {
        // The result is shown, and the list is re-read whatever it was.
        outcome::show(deletePerPersonBill(*context().db, *context().session, bill), this);
        runQuery();
    });
}

} // namespace quorvel
