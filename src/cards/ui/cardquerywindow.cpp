/*
 * A card-query window in the MDI area, built for one CardQueryKind. Its definition decides the
 * criteria boxes, the grid columns, the total labels, and whether export, print, a sort choice or
 * maximising appear. m_boxes runs parallel to m_query.boxes by index, and box, criteria and
 * enterPressed rely on that. runQuery loads the first page into the model and remembers the rows,
 * whether they are complete, and the criteria they came from. preview reprints those same criteria
 * over every row when the page was partial. exportRows instead reads the boxes as they stand.
 */
#include "cards/ui/cardquerywindow.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "cards/cardmodel.h"
#include "cards/cardquerylayouts.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "widgets/dateedit.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {

// The card column a typed criterion is compared with; every query keeps its
// cards, names, operators and branches as wide as the card table does.
int criterionWidth(CardCriterion criterion)
{
    // From and To return 0, so date boxes get no length limit from here.
    switch (criterion) {
    case CardCriterion::Card:
        return columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh"));
    case CardCriterion::Name:
        return columnWidth(QStringLiteral("fkb"), QStringLiteral("khmc"));
    case CardCriterion::Operator:
        return columnWidth(QStringLiteral("fkb"), QStringLiteral("jsr"));
    case CardCriterion::Birthday:
        return columnWidth(QStringLiteral("fkb"), QStringLiteral("csrq"));
    case CardCriterion::Branch:
        return columnWidth(QStringLiteral("fkb"), QStringLiteral("fd"));
    case CardCriterion::From:
    case CardCriterion::To:
        break;
    }
    return 0;
}

} // namespace

CardQueryWindow::CardQueryWindow(CardQueryKind kind, const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_query(cardQueryDef(kind))
    , m_saveDialog([](QWidget *p, const QString &proposed) {
        return QFileDialog::getSaveFileName(p, QString(), proposed, QStringLiteral("Excel (*.xls)"));
    })
{
    setObjectName(m_query.objectName);
    setWindowTitle(m_query.caption);

    auto *criteriaBox = makeGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("查询条件"));
    auto *form = new QFormLayout(criteriaBox);
    // Boxes are named Edit1, Edit2 and so on in definition order. Each captures its own index for
    // Enter handling.
    for (int i = 0; i < m_query.boxes.size(); ++i) {
        const CardCriterion criterion = m_query.boxes[i].criterion;
        QLineEdit *e = criterion == CardCriterion::From || criterion == CardCriterion::To ? new DateEdit(this)
                                                                                          : new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        if (const int width = criterionWidth(criterion); width > 0)
            e->setMaxLength(width);
        connect(e, &QLineEdit::returnPressed, this, [this, i] { enterPressed(i); });
        // The birthday is checked as soon as the box is left, as well as before each query.
        if (criterion == CardCriterion::Birthday)
            connect(e, &QLineEdit::editingFinished, this, &CardQueryWindow::birthdayLeft);
        form->addRow(m_query.boxes[i].label, e);
        m_boxes << e;
    }
    if (kind == CardQueryKind::Balances) {
        auto *sort = makeGroupBox(this, QStringLiteral("RadioGroup1"), QStringLiteral("排序"));
        auto *sortLayout = new QHBoxLayout(sort);
        m_order = new QButtonGroup(this);
        const QStringList choices {
            QStringLiteral("卡号"), QStringLiteral("总充值"), QStringLiteral("余额"), QStringLiteral("办卡日期")};
        for (int i = 0; i < choices.size(); ++i) {
            auto *r = new QRadioButton(choices[i], sort);
            r->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
            r->setChecked(i == 0);
            // The button ids 0 to 3 are the order value that criteria() passes on, and 0, card
            // order, starts checked.
            m_order->addButton(r, i);
            sortLayout->addWidget(r);
        }
        form->addRow(sort);
    }

    auto *tools = new QHBoxLayout;
    auto *query = makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("查询"));
    connect(query, &QPushButton::clicked, this, &CardQueryWindow::runQuery);
    tools->addWidget(query);
    // The export and print buttons exist only when the definition names an export file or a print
    // caption.
    if (!m_query.exportFile.isEmpty()) {
        const QString caption = kind == CardQueryKind::Issued ? QStringLiteral("导出会员") : QStringLiteral("数据导出");
        auto *toExcel = makeButton(this, QStringLiteral("BitBtn3"), caption);
        connect(toExcel, &QPushButton::clicked, this, &CardQueryWindow::exportRows);
        tools->addWidget(toExcel);
    }
    if (!m_query.printCaption.isEmpty()) {
        auto *print = makeButton(this, QStringLiteral("BitBtn4"), m_query.printCaption);
        connect(print, &QPushButton::clicked, this, &CardQueryWindow::preview);
        tools->addWidget(print);
    }
    auto *back = makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("返回"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    tools->addWidget(back);
    tools->addStretch();

    m_model = new RowSetModel(m_query.grid, this);
    auto *resultBox = makeGroupBox(this, QStringLiteral("GroupBox2"), QStringLiteral("查询结果"));
    m_grid = makeReadOnlyGrid(resultBox, QStringLiteral("DBGrid1"), m_model, 22);
    (new QVBoxLayout(resultBox))->addWidget(m_grid);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // Each total gets a caption label and a value label named Total1, Total2 and so on. setTotals
    // fills the value labels by position.
    for (const QString &label : m_query.totalLabels) {
        status->addWidget(new QLabel(label, status));
        auto *value = new QLabel(status);
        value->setObjectName(QStringLiteral("Total%1").arg(m_totalValues.size() + 1));
        value->setMinimumWidth(80);
        status->addWidget(value);
        m_totalValues << value;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(criteriaBox);
    layout->addLayout(tools);
    layout->addWidget(resultBox, 1);
    // A kind with no totals still builds the status bar, but keeps it hidden and out of the
    // layout.
    if (!m_totalValues.isEmpty())
        layout->addWidget(status);
    else
        status->hide();

    // Birthdays are days of the year, picked with ">>>"; dates with "...".
    // Voucher days start at today; birthdays at today's "MM-DD".
    auto *from = qobject_cast<DateEdit *>(box(CardCriterion::From));
    auto *to = qobject_cast<DateEdit *>(box(CardCriterion::To));
    // Either date box may be absent; only those present are set up.
    for (DateEdit *d : {from, to}) {
        if (!d)
            continue;
        if (kind == CardQueryKind::Birthdays)
            d->setForm(DateEdit::Form::MonthDay);
        else
            d->button()->setText(QStringLiteral("..."));
        if (kind == CardQueryKind::TopUps || kind == CardQueryKind::Birthdays)
            d->fillToday();
    }
    if (from && to)
        connect(from, &DateEdit::datePicked, to, [to] { to->setFocus(); });
    if (to && kind == CardQueryKind::TopUps)
        connect(to, &DateEdit::datePicked, query, [query] { query->setFocus(); });
}

void CardQueryWindow::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // m_maximised makes this happen on the first show only, so a user who restores the window is
    // not maximised again.
    if (m_query.maximised && !m_maximised) {
        m_maximised = true;
        if (QWidget *frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
            frame->showMaximized();
    }
}

QLineEdit *CardQueryWindow::box(CardCriterion criterion) const
{
    // Returns the first box with that criterion, or null when the query has none.
    for (int i = 0; i < m_query.boxes.size(); ++i) {
        if (m_query.boxes[i].criterion == criterion)
            return m_boxes[i];
    }
    return nullptr;
}

QStringList CardQueryWindow::totals() const
{
    QStringList out;
    for (const QLabel *l : m_totalValues)
        out << l->text();
    return out;
}

CardQueryCriteria CardQueryWindow::criteria() const
{
    CardQueryCriteria c;
    for (int i = 0; i < m_query.boxes.size(); ++i) {
        const QString typed = m_boxes[i]->text();
        switch (m_query.boxes[i].criterion) {
        case CardCriterion::Card:
            c.card = typed;
            break;
        case CardCriterion::Name:
            c.name = typed;
            break;
        case CardCriterion::From:
            c.from = typed;
            break;
        case CardCriterion::To:
            c.to = typed;
            break;
        case CardCriterion::Operator:
            c.operatorName = typed;
            break;
        case CardCriterion::Birthday:
            c.birthday = typed;
            break;
        case CardCriterion::Branch:
            c.branch = typed;
            break;
        }
    }
    if (m_order)
        c.order = m_order->checkedId();
    return c;
}

void CardQueryWindow::setTotals(const QStringList &values)
{
    // Missing values blank their label, so totals from a query that found nothing replace the old
    // ones.
    for (int i = 0; i < m_totalValues.size(); ++i)
        m_totalValues[i]->setText(values.value(i));
}

void CardQueryWindow::runQuery()
{
    // A bad birthday stops the query, and the warning has already been shown.
    if (!birthdayLeft())
        return;
    const CardQueryCriteria typed = criteria();
    Result<CardQueryOpening> found;
    // A database error has been reported by showingDbErrors; the grid keeps its earlier rows.
    if (!showingDbErrors([&] { found = openCardQuery(*context().db, m_query.kind, typed, m_pageRows); }))
        return;
    // A silent outcome leaves the grid, totals and remembered criteria as they were.
    if (found.status == Outcome::Status::Silent)
        return;
    // A query that finds nothing leaves no figure of an earlier one behind.
    m_rows = found.value.first;
    m_complete = found.value.complete;
    // The criteria are kept so that preview reprints what the grid shows, even if the boxes have
    // been edited since.
    m_shown = typed;
    m_model->setRecords(m_rows, found.value.more, m_pageRows);
    // After the columns have taken their contents' widths.
    QTimer::singleShot(0, this, &CardQueryWindow::showWholeGrid);
    setTotals(found.value.totals);
    if (!found.ok()) {
        outcome::show(found, this);
        if (!m_boxes.isEmpty())
            m_boxes.first()->setFocus();
    }
}

void CardQueryWindow::showWholeGrid()
{
    // A window at its own size grows, within the main window's area, until
    // its grid shows every column at the width its contents need.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QWidget *sized = frame ? static_cast<QWidget *>(frame) : this;
    if (m_query.maximised || sized->isMaximized())
        return;
    // Missing width equals header length plus scrollbar width minus viewport width. With a header
    // of 900, a scrollbar of 17 and a viewport of 800, it is 117. A frame 850 wide would become
    // 967, but inside a parent 1000 wide with the frame at x 100 it is capped at 900.
    const int missing = m_grid->horizontalHeader()->length() + m_grid->verticalScrollBar()->sizeHint().width()
        - m_grid->viewport()->width();
    if (missing <= 0)
        return;
    int width = sized->width() + missing;
    if (frame && frame->parentWidget())
        width = std::min(width, frame->parentWidget()->width() - frame->x());
    sized->resize(width, sized->height());
}

void CardQueryWindow::preview()
{
    const std::optional<ReportLayout> layout = cardQueryLayout(m_query.kind);
    if (m_model->rowCount() == 0 || !layout)
        return;
    // A complete result is printed from the rows already held, without another query.
    Rows rows = m_rows;
    if (!m_complete) {
        // The layout prints columns the grid does not read, over every row.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on every return below, including the refusal and error
        // returns.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        Result<CardQueryResult> all;
        if (!showingDbErrors([&] { all = runCardQuery(*context().db, m_query.kind, m_shown); }) || !all.ok())
            return;
        rows = std::move(all.value.rows);
    }
    PrintService::instance().preview(layout->render(rows, Clock::now()));
}

void CardQueryWindow::exportRows()
{
    Result<TRowDatas> rows;
    // Export reads the boxes as they are now, not the criteria of the grid shown.
    if (!showingDbErrors([&] { rows = cardQueryExport(*context().db, m_query.kind, criteria()); }))
        return;
    if (!rows.ok()) {
        outcome::show(rows, this);
        return;
    }
    // With no dialog function, or a cancelled dialog, nothing is written.
    const QString chosen = m_saveDialog ? m_saveDialog(this, m_query.exportFile) : QString();
    if (chosen.isEmpty())
        return;
    try {
        ExportRowsToXls(rows.value, xlsFileName(chosen));
    } catch (const ExportError &e) {
        Messages::instance().message(e.message());
        return;
    }
    Messages::instance().message(cardquerytext::exported());
}

void CardQueryWindow::enterPressed(int boxIndex)
{
    const CardQueryKind kind = m_query.kind;
    // Other kinds ignore Enter entirely.
    const bool chained = kind == CardQueryKind::Issued || kind == CardQueryKind::TopUps
        || kind == CardQueryKind::Balances || kind == CardQueryKind::Lost;
    if (!chained)
        return;
    // A chain ends at its last date box ("<=", "到"); the lost-card query at its card box.
    // Boxes after it (operator, birthday, branch) take no Enter.
    const int last = box(CardCriterion::To) ? int(m_boxes.indexOf(box(CardCriterion::To))) : int(m_boxes.size()) - 1;
    if (boxIndex < last) {
        m_boxes[boxIndex + 1]->setFocus();
        return;
    }
    if (boxIndex > last)
        return;
    // Only the balances query runs on Enter. The others move the focus to the query button, except
    // for issued cards, where the focus stays put.
    if (kind == CardQueryKind::Balances)
        runQuery();
    else if (auto *query = findChild<QPushButton *>(QStringLiteral("BitBtn1")); query && kind != CardQueryKind::Issued)
        query->setFocus();
}

bool CardQueryWindow::birthdayLeft()
{
    QLineEdit *birthday = box(CardCriterion::Birthday);
    // No birthday box, or text that isBirthdayText accepts, lets the caller go on.
    if (!birthday || isBirthdayText(birthday->text()))
        return true;
    // The message takes the focus away, which must not ask again.
    if (m_warningBirthday)
        return false;
    // The flag is set only while the message is up. A second call made during it returns false
    // without a second message.
    m_warningBirthday = true;
    Messages::instance().message(cardtext::badBirthday());
    birthday->setFocus();
    m_warningBirthday = false;
    return false;
}

} // namespace quorvel
