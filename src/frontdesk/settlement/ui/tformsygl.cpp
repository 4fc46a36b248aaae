/*
 * Runs the cashier desk window. Three grids show the candidate boats, the staged boats and the
 * staged lines, all read back from a CashierDesk. Each command calls one desk method inside
 * showingDbErrors, shows its outcome and then calls reload. reload copies the candidate and staged
 * lists into members and rebuilds all three models and the total. Those member lists map a
 * double-clicked row back to its boat, so they stay in step with the grids only because both come
 * from the same reload.
 */
#include "frontdesk/settlement/ui/tformsygl.h"

#include <algorithm>

#include <QCloseEvent>
#include <QTimer>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "frontdesk/rental/ui/tformftgl.h"
#include "frontdesk/settlement/ui/tformqrjz.h"
#include "ui_tformsygl.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Two columns, shared by the candidate and staged grids; the static is built once and reused.
const GridDef &boatColumns()
{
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

// Turns each (fjh, fjmc) pair into a row keyed by boatColumns' names, so one helper fills both
// boat grids; an empty list empties the grid.
void boatRows(RowSetModel *model, const QList<std::pair<QString, QString>> &boats)
{
    QList<QVariantMap> rows;
    for (const auto &[fjh, fjmc] : boats)
        rows.append({{u"fjh"_s, fjh}, {u"fjmc"_s, fjmc}});
    model->setRows(std::move(rows));
}

} // namespace

// m_desk takes the dereferenced db, session and settings, so all three must be set. The default
// dialog lambda holds its own copy of context, and setCheckoutDialog can replace it.
TFormsygl::TFormsygl(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormsygl>())
    , m_desk(*context.db, *context.session, *context.settings)
    , m_checkoutDialog([context](QWidget *p, const CheckoutHandover &h) { TFormqrjz::open(context, h, p); })
{
    m_ui->setupUi(this);

    m_candidateModel = new RowSetModel(boatColumns(), this);
    setReadOnlyGridModel(m_ui->DBGrid1, m_candidateModel);
    // The row passed on indexes m_candidates, which reload filled in the same order as this grid.
    connect(m_ui->DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            stageCandidate(index.row());
    });

    m_stagedModel = new RowSetModel(boatColumns(), this);
    setReadOnlyGridModel(m_ui->DBGrid2, m_stagedModel);
    connect(m_ui->DBGrid2, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            unstageBoat(index.row());
    });

    m_lineModel = new RowSetModel(lineColumns(), this);
    setReadOnlyGridModel(m_ui->DBGrid3, m_lineModel);

    // A boat number, or a card ID swiped by the reader.
    m_ui->Edit1->setMaxLength(std::max(columnWidth(u"ftb"_s, u"fjh"_s), columnWidth(u"ftb"_s, u"snr"_s)));
    // The button passes false and Enter passes true, so the desk can tell which one started the
    // search.
    connect(m_ui->spSkinButton5, &QPushButton::clicked, this, [this] { searchAndStage(false); });
    connect(m_ui->Edit1, &QLineEdit::returnPressed, this, [this] { searchAndStage(true); });
    connect(m_ui->spSkinButton4, &QPushButton::clicked, this, &TFormsygl::addMissingCandidates);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &TFormsygl::checkout);
    connect(m_ui->spSkinButton3, &QPushButton::clicked, this, &QWidget::close);

    // The keys of the window's hidden menu.
    connect(m_ui->N1, &QAction::triggered, this, &TFormsygl::checkout);
    connect(m_ui->N2, &QAction::triggered, this, &QWidget::close);

    // The single-shot 600 ms timer is started by formShow and moves focus to Edit1 after the
    // window has settled.
    m_focusTimer = new QTimer(this);
    m_focusTimer->setSingleShot(true);
    m_focusTimer->setInterval(600);
    connect(m_focusTimer, &QTimer::timeout, this, [this] { m_ui->Edit1->setFocus(); });
}

TFormsygl::~TFormsygl() = default;

// m_shown makes formShow run on the first show only, so later shows keep the lists as they are.
void TFormsygl::showEvent(QShowEvent *event)
{
    MaximizedMdiChild::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormsygl::formShow()
{
    // Candidates are refilled before reload so the first view includes them. A database error
    // skips both, but the focus timer still starts.
    showingDbErrors([this] {
        m_desk.refillCandidates();
        reload();
    });
    m_focusTimer->start();
}

void TFormsygl::closeEvent(QCloseEvent *event)
{
    // The board is refreshed only when the close is accepted; instance may return null, which
    // skips it.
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
    // The total is empty when nothing is staged; otherwise it is stagedTotal with two decimals,
    // for example 12.5 becomes "12.50".
    m_ui->lhj->setText(lines.isEmpty() ? QString() : m_desk.stagedTotal().toString(2));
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
    return m_ui->lhj->text();
}

void TFormsygl::stageCandidate(int row)
{
    // Rows outside the member list are ignored. reload runs even when staging fails, so the grids
    // show the desk's current state.
    if (row < 0 || row >= m_candidates.size())
        return;
    showingDbErrors([&] {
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
        const Result<QString> r = m_desk.searchAndStage(m_ui->Edit1->text(), byEnter);
        // A non-empty value returned by the desk replaces what was typed in Edit1, and this
        // happens before the message.
        if (!r.value.isEmpty())
            m_ui->Edit1->setText(r.value);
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
    // The handover total is shown before its message, so the operator sees it even when the
    // checkout is refused.
    m_ui->lhj->setText(handover.value.total);
    if (!outcome::show(handover, this)) {
        // Another PC under the same code may have settled what this list still shows.
        showingDbErrors([this] { reload(); });
        return;
    }
    // An empty callback skips the dialog. The total is cleared and the lists are reloaded whether
    // or not the modal dialog settled the bill, since it returns no result.
    if (m_checkoutDialog)
        m_checkoutDialog(this, handover.value);
    m_ui->lhj->clear();
    showingDbErrors([this] { reload(); });
}

} // namespace quorvel
