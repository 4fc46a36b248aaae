/*
 * Builds a query window from a QueryDef and runs its query against the application database. The
 * constructor lays out a date range, one box per criterion, a command row, a read-only grid over a
 * RowSetModel and a status bar of total panels. input() gathers the range and each criterion's
 * value by name. run() opens the query, loads the first rows into the model with any remaining
 * pages, and shows the outcome and totals. preview, exportGrid and showDetail work on the rows
 * shown, reusing the input and page bounds that run() saved for them.
 */
#include "widgets/querywindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "widgets/dateedit.h"
#include "widgets/formhelpers.h"
#include "widgets/gridexport.h"
#include "widgets/gridhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

// The box of a criterion: a list, an editable list, a text box or a row of radio buttons.
// Typed criteria hold no more than their column does.
QWidget *criterionBox(const QueryCriterion &c, const QList<QueryChoice> &choices, const QString &table, QWidget *parent)
{
    using Kind = QueryCriterion::Kind;
    // A width of zero or less means no length is known for the column, and the box is left
    // unlimited.
    const int width = columnWidth(table, c.column);
    if (c.kind == Kind::Text) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(c.name);
        if (width > 0)
            edit->setMaxLength(width);
        return edit;
    }
    if (c.kind == Kind::Order || c.kind == Kind::Options) {
        auto *group = new QWidget(parent);
        group->setObjectName(c.name);
        auto *buttons = new QHBoxLayout(group);
        buttons->setContentsMargins(0, 0, 0, 0);
        for (const QueryChoice &choice : choices) {
            auto *b = new QRadioButton(choice.text, group);
            b->setObjectName(choice.objectName);
            b->setProperty("orderBy", choice.value);
            // Only the first button added is checked, because the layout is still empty when it is
            // created, so an ordering is always chosen.
            b->setChecked(buttons->count() == 0);
            buttons->addWidget(b);
        }
        return group;
    }
    auto *box = new QComboBox(parent);
    box->setObjectName(c.name);
    // A typed criterion gets an editable list even when its kind is a plain list, so the user can
    // enter a value that is not among the choices.
    box->setEditable(c.kind == Kind::EditableList || c.typed);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (box->isEditable() && width > 0)
        box->lineEdit()->setMaxLength(width);
    // The all entry is added without data, so criterionValue returns its shown text rather than a
    // bound value.
    if (!c.allEntry.isEmpty())
        box->addItem(c.allEntry);
    for (const QueryChoice &choice : choices)
        box->addItem(choice.text, choice.value);
    // An editable list starts with no entry and empty text. Every other list starts on its first
    // entry, which is the all entry when there is one.
    box->setCurrentIndex(c.kind == Kind::EditableList ? -1 : 0);
    return box;
}

// What a criterion's box holds: the bound value of the chosen entry, the
// typed text, or the checked ordering; empty when nothing is chosen.
QString criterionValue(const QWidget *box)
{
    // The text is trimmed, so a box holding only spaces counts as empty.
    if (const auto *edit = qobject_cast<const QLineEdit *>(box))
        return edit->text().trimmed();
    if (const auto *list = qobject_cast<const QComboBox *>(box)) {
        if (list->isEditable())
            return list->currentText().trimmed();
        if (list->currentIndex() < 0)
            return {};
        const QVariant value = list->currentData();
        // An entry added with a bound value yields that value. The all entry has no data, so it
        // yields its caption. For example, an all entry "全部" gives "全部".
        return value.isValid() ? value.toString() : list->currentText();
    }
    for (const QRadioButton *b : box->findChildren<QRadioButton *>()) {
        if (b->isChecked())
            return b->property("orderBy").toString();
    }
    return {};
}

} // namespace

QueryWindow::QueryWindow(const AppContext &context, QueryDef query, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_query(std::move(query))
    , m_exporter([](QTableView *grid) { return ExportGridToExcel(grid); })
{
    setObjectName(m_query.window.mid(1)); // "TFormmrcx" -> "Formmrcx"
    setWindowTitle(m_query.caption);

    auto *criteria = new QGroupBox(u"查询条件"_s, this);
    auto *row = new QHBoxLayout(criteria);
    m_from = new DateEdit(criteria);
    m_from->setObjectName(u"Edit1"_s);
    m_from->setFocusNextOnPick(true);
    m_to = new DateEdit(criteria);
    m_to->setObjectName(u"Edit2"_s);
    row->addWidget(new QLabel(m_query.fromCaption, criteria));
    row->addWidget(m_from);
    row->addWidget(new QLabel(u"到"_s, criteria));
    row->addWidget(m_to);
    // The hide loop only reaches the two date boxes and their two labels, because the criteria are
    // added to the row after it.
    if (!m_query.hasDates) {
        for (int i = 0; i < row->count(); ++i)
            row->itemAt(i)->widget()->hide();
    }
    for (const QueryCriterion &c : m_query.criteria) {
        // The choices start as the described ones. List kinds replace them with choices read from
        // the database.
        QList<QueryChoice> choices = c.choices;
        if (c.kind == QueryCriterion::Kind::List || c.kind == QueryCriterion::Kind::EditableList)
            showingDbErrors([&] { choices = pickChoices(*this->context().db, c); });
        if (!c.caption.isEmpty())
            row->addWidget(new QLabel(c.caption, criteria));
        QWidget *box = criterionBox(c, choices, m_query.table, criteria);
        row->addWidget(box);
        // The boxes are appended in the same order as m_query.criteria, which lets input() pair
        // them by index.
        m_criteria << box;
    }
    row->addStretch();

    m_commands = new QHBoxLayout;
    // addCommand inserts each button before this stretch, so the buttons stay on the left.
    m_commands->addStretch(); // commands go before it
    // While 返回 (BitBtn4) is not yet in the row, each command lands just before the stretch. Later
    // calls that default to before "BitBtn4" land in front of 返回.
    connect(addCommand(u"BitBtn1"_s, u"查询"_s), &QPushButton::clicked, this, &QueryWindow::runQuery);
    if (m_query.hasDetail)
        connect(addCommand(u"BitBtn5"_s, m_query.detailCaption), &QPushButton::clicked, this, &QueryWindow::showDetail);
    if (m_query.layout)
        connect(addCommand(u"BitBtn2"_s, m_query.printCaption), &QPushButton::clicked, this, &QueryWindow::preview);
    if (m_query.exportable)
        connect(addCommand(u"BitBtn3"_s, u"导出Excel"_s), &QPushButton::clicked, this, &QueryWindow::exportGrid);
    connect(addCommand(u"BitBtn4"_s, u"返回"_s), &QPushButton::clicked, this, &QWidget::close);

    m_model = new RowSetModel(m_query.grid, this);
    m_grid = makeReadOnlyGrid(this, u"DBGrid1"_s, m_model, 22);
    m_grid->setToolTip(m_query.gridHint);
    if (m_query.hasDetail)
        connect(m_grid, &QTableView::doubleClicked, this, &QueryWindow::showDetail);

    m_status = new QStatusBar(this);
    m_status->setObjectName(u"StatusBar1"_s);
    m_status->setSizeGripEnabled(false);
    for (const QueryTotal &t : m_query.totals) {
        auto *label = new QLabel(t.label, m_status);
        auto *value = new QLabel(m_status);
        value->setObjectName(u"total_"_s + t.column);
        // The kitchen pair is kept but too narrow to read.
        if (t.label.isEmpty()) {
            label->setFixedWidth(4);
            value->setFixedWidth(4);
        } else {
            value->setMinimumWidth(80);
        }
        m_status->addWidget(label);
        m_status->addWidget(value);
        m_values << value;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addLayout(m_commands);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    // fillToday fills both ends of the range with today's date when the range is shown.
    if (m_query.hasDates) {
        m_from->fillToday();
        m_to->fillToday();
    } else if (!m_criteria.isEmpty()) {
        // With the date boxes hidden the area finds nothing to focus on its own.
        m_criteria.first()->setFocus();
    }
}

QueryWindow::~QueryWindow() = default;

QPushButton *QueryWindow::addCommand(const QString &name, const QString &caption, const QString &before)
{
    QPushButton *b = makeButton(this, name, caption);
    // For example, with [查询, 返回, stretch], count is 3 and at starts at 2. A before of "BitBtn4"
    // matches at index 1, so the new button goes between 查询 and 返回. An empty before keeps 2.
    int at = m_commands->count() - 1; // the stretch stays last
    for (int i = 0; i < at && !before.isEmpty(); ++i) {
        if (const QWidget *w = m_commands->itemAt(i)->widget(); w && w->objectName() == before)
            at = i;
    }
    m_commands->insertWidget(at, b);
    return b;
}

QStringList QueryWindow::totalTexts() const
{
    QStringList out;
    for (const QLabel *v : m_values)
        out << v->text();
    return out;
}

void QueryWindow::showTotals(const QStringList &texts)
{
    // QStringList::value returns an empty string past the end, so an empty list clears every
    // panel, and a short list clears the panels it does not reach.
    for (int i = 0; i < m_values.size(); ++i)
        m_values.at(i)->setText(texts.value(i));
}

QueryInput QueryWindow::input() const
{
    // The criteria map is keyed by criterion name. Each value is the text of the box built for
    // that criterion.
    QueryInput input {m_from->text(), m_to->text(), {}};
    for (int i = 0; i < m_criteria.size(); ++i)
        input.criteria.insert(m_query.criteria.at(i).name, criterionValue(m_criteria.at(i)));
    return input;
}

void QueryWindow::runQuery()
{
    run(true);
}

void QueryWindow::requery()
{
    run(false);
}

void QueryWindow::run(bool announceEmpty)
{
    const QueryInput input = this->input();
    Result<QueryOpening> r;
    // If the database call fails, the rows, totals and saved input from the previous query stay as
    // they are.
    if (!showingDbErrors([&] { r = openQuery(*context().db, m_query, input, m_pageRows); }))
        return;
    if (r.value.ran) {
        // A query that ran replaces the rows and totals, even when it found nothing.
        m_rows = r.value.first;
        m_shown = input;
        m_bounds = r.value.bounds;
        m_model->setRecords(m_rows, r.value.more, m_pageRows);
        selectFirstRow(m_grid);
        // The old totals are cleared before any outcome message, so they never appear beside it.
        // The new totals are filled in after the message.
        showTotals({});
    }
    // An outcome from a query that did not run is always shown. An empty result is announced only
    // by runQuery, not by requery.
    if (announceEmpty || !r.value.ran)
        outcome::show(r, this);
    if (r.value.ran)
        showTotals(r.value.totals);
}

void QueryWindow::preview()
{
    if (m_model->rowCount() == 0 || !m_query.layout)
        return;
    Rows rows = m_rows;
    // Without a page key, m_rows already holds every row, with every column the query read. With
    // one, the model holds only the pages fetched so far, so every row is read again.
    if (!m_query.pageKey.isEmpty()) {
        // The layout prints columns the grid does not read, over every row the grid holds: a year
        // takes its time.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The scope guard restores the cursor on every way out, including the early return on
        // failure.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        Result<Rows> all;
        if (!showingDbErrors([&] { all = queryRows(*context().db, m_query, m_shown, m_bounds); }) || !all.ok())
            return;
        rows = std::move(all.value);
    }
    // The layout renders with the current time, so each preview reflects the time it was opened.
    PrintService::instance().preview(m_query.layout().render(rows, Clock::now()));
}

void QueryWindow::exportGrid()
{
    if (m_model->rowCount() == 0 || !m_exporter)
        return;
    {
        // The sheet holds every row: read the rest in one statement, not page by page.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The cursor is restored when the block ends, before the exporter runs.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // The exporter reads the grid, so every page must be in the model before it runs.
        m_model->fetchAll();
    }
    m_exporter(m_grid);
}

void QueryWindow::showDetail()
{
    const QModelIndex current = m_grid->currentIndex();
    // The bill number comes from m_rows when there is no page key, and from the model row
    // otherwise. The index check keeps both lookups within the rows held.
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return;
    // A paged list has only the grid's columns, and only in the model.
    const QString bill = dbText(m_query.pageKey.isEmpty() ? m_rows.at(current.row()).value(m_query.detailColumn)
                                                          : m_model->row(current.row()).value(m_query.detailColumn));
    Rows lines;
    if (!showingDbErrors([&] { lines = billLines(*context().db, bill); }))
        return;
    // A bill with no lines gets the no-data message, and no detail window opens.
    if (lines.isEmpty()) {
        Messages::instance().message(querytext::noDataFound());
        return;
    }
    if (m_detailOpener)
        m_detailOpener(this, lines);
}

} // namespace quorvel
