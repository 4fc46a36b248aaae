/*
 * Serves both boat corrections: merging a boat's open lines into another occupied boat, and moving
 * them to a free boat. reload fills both lists from the boat states. Choosing a source reads that
 * boat, its lines and their total; choosing a target reads that boat. move checks the pair, asks,
 * performs the move and reloads. m_source and m_target carry the chosen boats from selection to
 * move and are reset on every new selection.
 */
#include "frontdesk/rental/ui/mergechangewindow.h"

#include <QComboBox>
#include <QTableView>

#include "core/vocabulary.h"
#include "frontdesk/rental/consumption.h"
#include "ui_mergechangewindow.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Column names are used as they stand; the grid matches them to the record columns.
GridDef lineColumns()
{
    return {{
        {.name = u"xh"_s, .caption = u"序号"_s, .kind = CellKind::Number, .width = 50},
        {.name = u"xmmcbz"_s, .caption = u"项目名称"_s, .width = 160},
        {.name = u"dw"_s, .caption = u"单位"_s, .width = 50},
        {.name = u"Sl"_s, .caption = u"数量"_s, .kind = CellKind::Quantity, .width = 60},
        {.name = u"Yfhdj"_s, .caption = u"单价"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"Xsje"_s, .caption = u"消费金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"Djsj"_s, .caption = u"登记时间"_s, .kind = CellKind::DateTime, .width = 150},
        {.name = u"Fwy"_s, .caption = u"服务员"_s, .width = 80},
        {.name = u"Czy"_s, .caption = u"操作员"_s, .width = 80},
    }};
}

} // namespace

MergeChangeWindow::MergeChangeWindow(const AppContext &context, Kind kind, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_kind(kind)
    , m_ui(std::make_unique<Ui::MergeChangeWindow>())
{
    m_ui->setupUi(this);
    // The kind alone picks the object name, title, captions and button text.
    const bool merging = kind == Kind::Merge;
    setObjectName(merging ? u"Formhbzh"_s : u"Formhct"_s);
    setWindowTitle(merging ? u"合并餐台"_s : u"换船号"_s);
    m_ui->Label1->setText(merging ? u"餐台号"_s : u"船号"_s);
    m_ui->Label2->setText(merging ? u"合并到"_s : u"换到"_s);
    m_ui->spSkinButton1->setText(merging ? u"合并"_s : u"换船号"_s);

    m_lines = new RowSetModel(lineColumns(), this);
    m_grid = m_ui->DBGrid1;
    setReadOnlyGridModel(m_grid, m_lines);

    // Selection changes arrive here, so any change of index, -1 included, clears or re-reads the
    // chosen boat.
    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this, &MergeChangeWindow::sourceChosen);
    connect(m_ui->ComboBox2, &QComboBox::currentIndexChanged, this, &MergeChangeWindow::targetChosen);
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &MergeChangeWindow::move);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &QWidget::close);

    // Starts with both lists filled and nothing chosen.
    reload();
}

MergeChangeWindow::~MergeChangeWindow() = default;

QComboBox *MergeChangeWindow::sourceBox() const
{
    return m_ui->ComboBox1;
}

QComboBox *MergeChangeWindow::targetBox() const
{
    return m_ui->ComboBox2;
}

void MergeChangeWindow::reload()
{
    showingDbErrors([this] {
        Tdbhouse &db = *context().db;
        const QList<ListedBoat> occupied = boatsInState(db, boatstate::occupied());
        // A merge targets occupied boats, the same list as the source; a change targets free
        // boats.
        const QList<ListedBoat> targets = m_kind == Kind::Merge ? occupied : boatsInState(db, boatstate::free());
        for (auto [box, boats] : {std::pair(m_ui->ComboBox1, &occupied), std::pair(m_ui->ComboBox2, &targets)}) {
            // Signals are blocked so clearing and refilling fire no per-item selection; the
            // explicit calls below then run once each.
            const QSignalBlocker quiet(box);
            box->clear();
            for (const ListedBoat &b : *boats)
                box->addItem(b.fjmc);
            // Index -1 leaves nothing chosen until the operator picks.
            box->setCurrentIndex(-1);
        }
    });
    // Run after the lambda, even if a database error cut it short, so the grid, total and chosen
    // boats are reset.
    sourceChosen();
    targetChosen();
}

void MergeChangeWindow::sourceChosen()
{
    // Cleared first, so an empty selection or a boat no longer found leaves no stale source for
    // move.
    m_source.reset();
    m_lines->setRows({});
    m_ui->Label3->clear();
    m_ui->Label4->clear();
    const QString name = m_ui->ComboBox1->currentText();
    if (m_ui->ComboBox1->currentIndex() < 0 || name.isEmpty())
        return;
    showingDbErrors([&] {
        Tdbhouse &db = *context().db;
        // When no boat is found the grid and total stay empty.
        m_source = chooseBoat(db, name);
        if (!m_source)
            return;
        m_lines->setRecords(sourceLines(db, m_source->boatNumber));
        m_ui->Label3->setText(mergetext::totalCaption());
        m_ui->Label4->setText(openLinesTotal(db, m_source->boatNumber).toPlainString());
    });
}

void MergeChangeWindow::targetChosen()
{
    m_target.reset();
    const QString name = m_ui->ComboBox2->currentText();
    if (m_ui->ComboBox2->currentIndex() < 0 || name.isEmpty())
        return;
    showingDbErrors([&] { m_target = chooseBoat(*context().db, name); });
}

void MergeChangeWindow::move()
{
    const bool merging = m_kind == Kind::Merge;
    // A box with no current index yields an empty name, so the check sees nothing chosen even if
    // text remains.
    const MoveChoice choice {m_ui->ComboBox1->currentIndex() < 0 ? QString() : m_ui->ComboBox1->currentText(),
        m_ui->ComboBox2->currentIndex() < 0 ? QString() : m_ui->ComboBox2->currentText(), m_source, m_target};
    const Outcome check = merging ? checkMerge(choice) : checkChange(choice);
    // Stops on a refusal or when the operator declines the question.
    if (!outcome::show(check, this) || !outcome::confirm(check))
        return;
    showingDbErrors([&] {
        Tdbhouse &db = *context().db;
        const Outcome done = merging ? performMerge(db, *m_source, *m_target) : performChange(db, *m_source, *m_target);
        // Reloaded only after success, so both lists show the boats' new states and nothing is
        // chosen.
        if (outcome::show(done, this))
            reload();
    });
}

} // namespace quorvel
