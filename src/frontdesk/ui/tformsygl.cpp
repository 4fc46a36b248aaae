/*
 * Runs the front-desk cashier window. It has a list of candidate boats, a list of boats staged for
 * checkout, and the consumption lines and total of the staged boats. All state lives in m_desk.
 * Each action (staging or unstaging by double-click, searching by boat number or swiped card,
 * refreshing, checking out) calls one m_desk method inside showingDbErrors and shows its outcome;
 * reload then rebuilds the three grids and the total from m_desk. m_candidates and m_staged hold
 * the rows in grid order, so a clicked row maps back to its fjh.
 */
#include "frontdesk/ui/tformsygl.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "frontdesk/ui/tformftgl.h"
#include "frontdesk/ui/tformqrjz.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Builds a read-only grid that shows the hint as a tooltip and stretches its last column to the
// grid's width.
QTableView *grid(QWidget *parent, const QString &name, RowSetModel *model, const QString &hint)
{
    QTableView *view = makeReadOnlyGrid(parent, name, model, 24);
    view->setToolTip(hint);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

const GridDef &boatColumns()
{
    // The definition is static, so it is built once and shared by the candidate and staged grids.
    // Its column names fjh and fjmc are the keys boatRows writes.
    static const GridDef def {{{.name = u"fjh"_s, .caption = u"船号"_s}, {.name = u"fjmc"_s, .caption = u"名称"_s}}};
    return def;
}

const GridDef &lineColumns()
{
    static const GridDef def {{
        {.name = u"xh"_s, .caption = u"序号"_s, .kind = CellKind::Number},
        {.name = u"fjh"_s, .caption = u"船号"_s},
        {.name = u"xmmcbz"_s, .caption = u"项目名称"_s},
        {.name = u"sl"_s, .caption = u"数量/基本价格"_s, .kind = CellKind::Quantity},
        {.name = u"yfhdj"_s, .caption = u"单价"_s, .kind = CellKind::Money},
        {.name = u"xsje"_s, .caption = u"金额"_s, .kind = CellKind::Money},
        {.name = u"xhsj"_s, .caption = u"消费时长分"_s},
        {.name = u"djsj"_s, .caption = u"登记时间"_s, .kind = CellKind::DateTime},
        {.name = u"scsj"_s, .caption = u"上船时间"_s},
        {.name = u"jzsj"_s, .caption = u"下船时间"_s, .kind = CellKind::DateTime},
        {.name = u"czy"_s, .caption = u"记帐人"_s},
    }};
    return def;
}

void boatRows(RowSetModel *model, const QList<std::pair<QString, QString>> &boats)
{
    QList<QVariantMap> rows;
    // Each pair becomes one row keyed by the same names that boatColumns uses.
    for (const auto &[fjh, fjmc] : boats)
        rows.append({{u"fjh"_s, fjh}, {u"fjmc"_s, fjmc}});
    model->setRows(std::move(rows));
}

// A group with its grid and the note under it.
QGroupBox *group(QWidget *parent, const QString &title, QWidget *content, const QString &note)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content, 1);
    // An empty note adds no label, so the consumption list group has only its content.
    if (!note.isEmpty())
        layout->addWidget(new QLabel(note, box));
    return box;
}

} // namespace

TFormsygl::TFormsygl(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_desk(*context.db, *context.session, *context.settings)
    , m_checkoutDialog([context](QWidget *p, const CheckoutHandover &h) { TFormqrjz::open(context, h, p); })
{
    setObjectName(u"Formsygl"_s);
    setWindowTitle(u"前台收银管理"_s);

    m_candidateModel = new RowSetModel(boatColumns(), this);
    m_candidateGrid = grid(this, u"DBGrid1"_s, m_candidateModel, u"提示：请双击列表中的记录！"_s);
    // The row number indexes m_candidates, which reload fills in the same order as the grid.
    connect(m_candidateGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            stageCandidate(index.row());
    });

    m_stagedModel = new RowSetModel(boatColumns(), this);
    m_stagedGrid = grid(this, u"DBGrid2"_s, m_stagedModel, u"提示：请双击列表中的记录！"_s);
    connect(m_stagedGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            unstageBoat(index.row());
    });

    m_lineModel = new RowSetModel(lineColumns(), this);
    m_lineGrid = grid(this, u"DBGrid3"_s, m_lineModel, QString());

    // A boat number, or a card ID swiped by the reader.
    m_search
        = makeLineEdit(this, u"Edit1"_s, std::max(columnWidth(u"ftb"_s, u"fjh"_s), columnWidth(u"ftb"_s, u"snr"_s)));
    m_search->setMinimumWidth(140);
    auto *searchButton = makeButton(this, u"spSkinButton5"_s, u"确定"_s);
    auto *refreshButton = makeButton(this, u"spSkinButton4"_s, u"刷新数据"_s);
    // The button passes false and Enter passes true, so m_desk.searchAndStage can tell a click
    // from a typed or swiped entry.
    connect(searchButton, &QPushButton::clicked, this, [this] { searchAndStage(false); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { searchAndStage(true); });
    connect(refreshButton, &QPushButton::clicked, this, &TFormsygl::addMissingCandidates);

    m_total = new QLabel(this);
    m_total->setObjectName(u"lhj"_s);
    m_total->setMinimumWidth(120);
    QFont totalFont = m_total->font();
    totalFont.setBold(true);
    m_total->setFont(totalFont);
    auto *checkoutButton = makeButton(this, u"spSkinButton2"_s, u"结帐 (F7)"_s);
    auto *backButton = makeButton(this, u"spSkinButton3"_s, u"返回 (F5)"_s);
    connect(checkoutButton, &QPushButton::clicked, this, &TFormsygl::checkout);
    connect(backButton, &QPushButton::clicked, this, &QWidget::close);

    // The keys of the window's hidden menu.
    auto *checkoutKey = new QAction(u"结帐"_s, this);
    checkoutKey->setObjectName(u"N1"_s);
    checkoutKey->setShortcut(Qt::Key_F7);
    // These shortcuts fire only while focus is inside this window, so F7 and F5 do not act in
    // other windows.
    checkoutKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(checkoutKey, &QAction::triggered, this, &TFormsygl::checkout);
    auto *backKey = new QAction(u"返回"_s, this);
    backKey->setObjectName(u"N2"_s);
    backKey->setShortcut(Qt::Key_F5);
    backKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(backKey, &QAction::triggered, this, &QWidget::close);
    addAction(checkoutKey);
    addAction(backKey);

    m_focusTimer = new QTimer(this);
    m_focusTimer->setSingleShot(true);
    // A single 600 ms shot after the first show puts focus in the search box.
    m_focusTimer->setInterval(600);
    connect(m_focusTimer, &QTimer::timeout, this, [this] { m_search->setFocus(); });

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"船号"_s, this));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(searchButton);
    auto *refreshRow = new QHBoxLayout;
    refreshRow->addStretch(1);
    refreshRow->addWidget(refreshButton);
    auto *candidates = new QWidget(this);
    auto *candidateLayout = new QVBoxLayout(candidates);
    candidateLayout->setContentsMargins(0, 0, 0, 0);
    candidateLayout->addWidget(m_candidateGrid, 1);
    candidateLayout->addLayout(searchRow);
    candidateLayout->addLayout(refreshRow);

    auto *left = new QVBoxLayout;
    left->addWidget(group(this, u"待选船号(可直接刷卡)"_s, candidates, u"提示：请双击列表中的记录！"_s), 3);
    left->addWidget(group(this, u"准备结帐船号"_s, m_stagedGrid, u"提示：请双击列表中的记录！"_s), 2);

    auto *linesBox = new QWidget(this);
    auto *linesLayout = new QVBoxLayout(linesBox);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->addWidget(m_lineGrid, 1);
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel(u"合计金额："_s, this));
    totalRow->addWidget(m_total);
    linesLayout->addLayout(totalRow);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(group(this, u"消费清单"_s, linesBox, QString()), 5);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"提示：结帐时系统自动计算客户总共消费时间"_s, this));
    bottom->addStretch(1);
    bottom->addWidget(checkoutButton);
    bottom->addWidget(backButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(1000, 640);
}

void TFormsygl::showEvent(QShowEvent *event)
{
    MaximizedMdiChild::showEvent(event);
    // formShow runs only on the first show, so later shows do not refill the candidate list.
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormsygl::formShow()
{
    showingDbErrors([this] {
        // The candidates are refilled in m_desk before reload, so the first grids show a fresh
        // list.
        m_desk.refillCandidates();
        reload();
    });
    m_focusTimer->start();
}

void TFormsygl::closeEvent(QCloseEvent *event)
{
    // The base class may refuse the close; the board is refreshed only when the close is accepted.
    MdiChild::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (TFormftgl *board = TFormftgl::instance()) {
        try {
            board->refresh();
        } catch (...) {
            // The board refreshes itself again later.
        }
    }
}

void TFormsygl::reload()
{
    // m_candidates and m_staged are stored in grid order, for the double-click handlers.
    m_candidates = m_desk.candidates();
    QList<std::pair<QString, QString>> rows;
    for (const CandidateBoat &c : m_candidates)
        rows.append({c.fjh, c.fjmc});
    boatRows(m_candidateModel, rows);

    m_staged = m_desk.stagedBoats();
    rows.clear();
    for (const StagedBoat &b : m_staged)
        rows.append({b.fjh, b.fjmc});
    boatRows(m_stagedModel, rows);

    const Rows lines = m_desk.stagedLines();
    fillLines(lines);
    // With no lines, the total is left empty instead of showing a zero amount.
    m_total->setText(lines.isEmpty() ? QString() : m_desk.stagedTotal().toString(2));
}

void TFormsygl::fillLines(const Rows &lines)
{
    m_lineModel->setRecords(lines);
}

int TFormsygl::stagedLineCount() const
{
    return m_lineModel->rowCount();
}

QString TFormsygl::totalText() const
{
    return m_total->text();
}

void TFormsygl::stageCandidate(int row)
{
    // Out-of-range rows are ignored, so a stale index cannot reach past the list.
    if (row < 0 || row >= m_candidates.size())
        return;
    showingDbErrors([&] {
        // The outcome is shown, and the lists are reloaded either way, so the window reflects
        // whatever stage did.
        outcome::show(m_desk.stage(m_candidates[row].fjh), this);
        reload();
    });
}

void TFormsygl::unstageBoat(int row)
{
    if (row < 0 || row >= m_staged.size())
        return;
    showingDbErrors([&] {
        outcome::show(m_desk.unstage(m_staged[row].fjh), this);
        reload();
    });
}

void TFormsygl::searchAndStage(bool byEnter)
{
    showingDbErrors([&] {
        const Result<QString> r = m_desk.searchAndStage(m_search->text(), byEnter);
        // A non-empty value from m_desk replaces the search text; an empty value keeps what was
        // typed.
        if (!r.value.isEmpty())
            m_search->setText(r.value);
        outcome::show(r, this);
        reload();
    });
}

void TFormsygl::addMissingCandidates()
{
    showingDbErrors([this] {
        m_desk.addMissingCandidates();
        reload();
    });
}

void TFormsygl::checkout()
{
    Result<CheckoutHandover> handover;
    if (!showingDbErrors([&] { handover = m_desk.checkoutHandover(); }))
        return;
    // The handover's total is shown before its outcome, even when the checkout is refused.
    m_total->setText(handover.value.total);
    if (!outcome::show(handover, this)) {
        // Another PC under the same code may have settled what this list still shows.
        showingDbErrors([this] { reload(); });
        return;
    }
    // With no checkout callable nothing opens, but the total is still cleared and the lists
    // reloaded.
    if (m_checkoutDialog)
        m_checkoutDialog(this, handover.value);
    m_total->clear();
    showingDbErrors([this] { reload(); });
}

} // namespace quorvel
