/*
 * Runs the consumption-entry dialog for one boat. The left grid lists sale items found by search
 * text and category; the right grid lists the boat's open lines, coloured by whether they are
 * charged, with a total label. m_items and m_lines hold the same rows, in the same order, as the
 * two models, so a grid row indexes straight into them. Adding, deleting, returning, gifting and
 * adding a package each write through the database helpers and then reload the lines and the
 * total. Return, gift, guest-data and package work happens in other dialogs reached through stored
 * function members.
 */
#include "frontdesk/rental/ui/tformxhjz.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dberror.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "frontdesk/rental/ui/msnpopup.h"
#include "frontdesk/rental/ui/tformftgl.h"
#include "frontdesk/rental/ui/tformktxg.h"
#include "frontdesk/rental/ui/tformtc.h"
#include "frontdesk/rental/ui/tformtdgl.h"
#include "frontdesk/rental/ui/tformzsgl.h"
#include "frontdesk/slips/precheckoutslip.h"
#include "ui_tformxhjz.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"
#include "widgets/windowsizing.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

// The column names must match the keys searchItems puts in each row, or those cells stay empty.
const GridDef &itemColumns()
{
    static const GridDef def {{
        {.name = u"pyjsm"_s, .caption = u"检索码"_s},
        {.name = u"xmmc"_s, .caption = u"项目名称"_s},
        {.name = u"yhhdj"_s, .caption = u"销售单价"_s, .kind = CellKind::Money},
        {.name = u"dw"_s, .caption = u"单位"_s},
    }};
    return def;
}

// These names must match the keys reloadLines builds, and Money and Quantity cells expect the
// value types it stores.
const GridDef &lineColumns()
{
    static const GridDef def {{
        {.name = u"xh"_s, .caption = u"序号"_s, .kind = CellKind::Number},
        {.name = u"xmmcbz"_s, .caption = u"项目名称"_s},
        {.name = u"dw"_s, .caption = u"单位"_s},
        {.name = u"sl"_s, .caption = u"数量"_s, .kind = CellKind::Quantity},
        {.name = u"yfhdj"_s, .caption = u"单价"_s, .kind = CellKind::Money},
        {.name = u"xsje"_s, .caption = u"消费金额"_s, .kind = CellKind::Money},
        {.name = u"dyf"_s, .caption = u"打印否"_s},
        {.name = u"kwsm"_s, .caption = u"备注"_s},
        {.name = u"fwy"_s, .caption = u"服务员"_s},
        {.name = u"czy"_s, .caption = u"操作员"_s},
    }};
    return def;
}

// Whether the line is charged yet, for its colour.
const QString Charged = u"charged"_s;

bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

// Each launcher captures the context by value and discards the launched dialog's result. The
// callers therefore reload after it returns rather than checking whether anything changed.
TFormxhjz::TFormxhjz(const AppContext &context, const ConsumptionHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormxhjz>())
    , m_context(context)
    , m_handover(handover)
    , m_guestDataDialog([context](QWidget *p, const QString &boat) { TFormktxg::edit(context, boat, p); })
    , m_returnDialog([context](QWidget *p, const ReturnForm &f) { TFormtdgl::run(context, f, p); })
    , m_giftDialog([context](QWidget *p, const GiftForm &f) { TFormzsgl::run(context, f, p); })
    , m_packageDialog([context](QWidget *p, const QString &boat) { TFormtc::run(context, boat, p); })
{
    m_ui->setupUi(this);

    // Left: the items to choose from.
    m_ui->Edit1->setMaxLength(columnWidth(QStringLiteral("sfxmb"), QStringLiteral("Pyjsm")));
    NumericKeyFilter::install(m_ui->Edit2);
    // The models are parented to the dialog, so Qt deletes them with it.
    m_itemModel = new RowSetModel(itemColumns(), this);
    setReadOnlyGridModel(m_ui->DBGrid2, m_itemModel);

    // Right: the boat's open lines.
    m_ui->Edit3->setText(handover.boatNumber);
    m_lineModel = new RowSetModel(lineColumns(), this);
    // Charged is an extra row key outside the column list. It is used only here to pick green for
    // charged lines and red for all others.
    m_lineModel->setRowColour(
        [](const QVariantMap &line) { return line.value(Charged).toBool() ? QColor(0, 128, 0) : QColor(Qt::red); });
    setReadOnlyGridModel(m_ui->DBGrid1, m_lineModel);
    // The handover's total stays on screen until an action that ends in showTotal; the first load
    // of the lines does not refresh it.
    m_ui->lhj->setText(handover.total);
    QFont totalFont = m_ui->lhj->font();
    totalFont.setBold(true);
    // For example, a 9-point font becomes 11.7 points.
    totalFont.setPointSizeF(totalFont.pointSizeF() * 1.3);
    m_ui->lhj->setFont(totalFont);
    m_ui->GroupBox2->setTitle(handover.groupCaption);

    // Buttons and the keys of the dialog's hidden menu; the guest-data and package buttons are hidden, their keys work.
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &TFormxhjz::editGuestData);
    connect(m_ui->spSkinButton3, &QPushButton::clicked, this, &TFormxhjz::returnCurrentLine);
    connect(m_ui->spSkinButton4, &QPushButton::clicked, this, &TFormxhjz::addPackage);
    connect(m_ui->spSkinButton5, &QPushButton::clicked, this, &TFormxhjz::giftCurrentLine);
    connect(m_ui->spSkinButton6, &QPushButton::clicked, this, &TFormxhjz::printSlip);
    connect(m_ui->spSkinButton7, &QPushButton::clicked, this, [this] {
        closeBoardPopUp();
        reject();
    });
    connect(m_ui->N1, &QAction::triggered, this, &TFormxhjz::editGuestData);
    connect(m_ui->N2, &QAction::triggered, this, &TFormxhjz::returnCurrentLine);
    connect(m_ui->N3, &QAction::triggered, this, &TFormxhjz::addPackage);
    connect(m_ui->N4, &QAction::triggered, this, &TFormxhjz::giftCurrentLine);
    connect(m_ui->N5, &QAction::triggered, this, &TFormxhjz::printSlip);
    // N6 clicks the close button, so the keyboard path also closes the board pop-up before
    // rejecting.
    connect(m_ui->N6, &QAction::triggered, m_ui->spSkinButton7, &QPushButton::click);
    fitToScreen(this, QSize(1000, 600));

    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &TFormxhjz::searchItems);
    // A category change searches again; formShow blocks this signal while refilling the list, so
    // the search does not run once per item.
    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this, &TFormxhjz::searchItems);
    // This button forwards its click to BitBtn1, so both end in addLine.
    connect(m_ui->spSkinButton1, &QPushButton::clicked, m_ui->BitBtn1, &QPushButton::click);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormxhjz::addLine);
    connect(m_ui->DBGrid2, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            addLine();
    });
    connect(m_ui->DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            deleteCurrentLine();
    });
    m_ui->Edit1->installEventFilter(this);
    m_ui->Edit2->installEventFilter(this);
    m_ui->DBGrid2->installEventFilter(this);
}

TFormxhjz::~TFormxhjz() = default;

// The exec result is ignored because every change is already written by the actions inside the
// dialog.
void TFormxhjz::enter(const AppContext &context, const ConsumptionHandover &handover, QWidget *parent)
{
    TFormxhjz dialog(context, handover, parent);
    dialog.exec();
}

QTableView *TFormxhjz::itemGrid() const
{
    return m_ui->DBGrid2;
}

QTableView *TFormxhjz::lineGrid() const
{
    return m_ui->DBGrid1;
}

QString TFormxhjz::boatNumber() const
{
    return m_ui->Edit3->text();
}

QString TFormxhjz::totalText() const
{
    return m_ui->lhj->text();
}

void TFormxhjz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

// The lines load first. The category list is refilled with signals blocked and left on index 0.
// The search text is cleared with signals blocked, so the single searchItems call at the end does
// the only search.
void TFormxhjz::formShow()
{
    showingDbErrors([&] {
        reloadLines(false);
        const QSignalBlocker block(m_ui->ComboBox1);
        m_ui->ComboBox1->clear();
        m_ui->ComboBox1->addItems(itemCategories(*m_context.db));
        m_ui->ComboBox1->setCurrentIndex(0);
    });
    {
        // The blocker ends at the closing brace, so the later search is not suppressed.
        const QSignalBlocker block(m_ui->Edit1);
        m_ui->Edit1->clear();
    }
    m_ui->Edit2->clear();
    searchItems();
    m_ui->Edit1->setFocus();
}

bool TFormxhjz::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_ui->Edit1) {
            // The operator keeps typing in the search box and walks the found items with the arrows.
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                moveItem(key->key() == Qt::Key_Up ? -1 : 1);
                return true;
            }
            if (isEnter(key)) {
                m_ui->Edit2->setFocus();
                return true;
            }
        } else if (watched == m_ui->Edit2 && isEnter(key)) {
            m_ui->spSkinButton1->setFocus();
            return true;
        } else if (watched == m_ui->DBGrid2 && isEnter(key)) {
            // Enter with an empty list is still consumed, so it does nothing instead of reaching
            // the dialog.
            if (!m_items.isEmpty())
                addLine();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == m_ui->Edit2) {
        // Entering the quantity selects it, so what is typed replaces the "1".
        if (m_ui->Edit2->text().isEmpty())
            m_ui->Edit2->setText(QStringLiteral("1"));
        // The text is selected on every focus entry, for example on Enter from Edit1, so typing
        // replaces the quantity.
        m_ui->Edit2->selectAll();
        // A mouse click that brings focus would otherwise deselect the text. This flag marks that
        // click for the branch below.
        m_quantityClicked = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_ui->Edit2 && m_quantityClicked) {
        // Only the first press after a mouse focus is swallowed. Later clicks place the caret
        // normally.
        m_quantityClicked = false;
        return true; // the press would put the caret where it landed
    } else if (event->type() == QEvent::FocusOut && watched == m_ui->Edit2) {
        // Clearing the flag on focus out keeps a stale flag from swallowing a later click.
        m_quantityClicked = false;
    }
    return QDialog::eventFilter(watched, event);
}

// The new row is clamped to the list. With 5 items and row 4 current, a Down step gives clamp(5,
// 0, 4) = 4, so the selection stays. With no current row the count starts from 0, so Down selects
// row 1.
void TFormxhjz::moveItem(int step)
{
    if (m_items.isEmpty())
        return;
    const int current = m_ui->DBGrid2->currentIndex().isValid() ? m_ui->DBGrid2->currentIndex().row() : 0;
    const int row = std::clamp(current + step, 0, int(m_items.size()) - 1);
    m_ui->DBGrid2->setCurrentIndex(m_itemModel->index(row, 0));
    m_ui->DBGrid2->scrollTo(m_itemModel->index(row, 0));
}

// This is called on every keystroke and category change. Database errors are caught here rather
// than shown, so typing never raises a message box.
void TFormxhjz::searchItems()
{
    QList<SaleItem> found;
    try {
        found = quorvel::searchItems(*m_context.db, m_ui->Edit1->text(), m_ui->ComboBox1->currentText());
    } catch (const DbError &) {
        // The list stays as it was; the next keystroke searches again.
        return;
    }
    // m_items is replaced only after a successful search, so it and the model always hold the same
    // rows.
    m_items = found;
    QList<QVariantMap> rows;
    for (const SaleItem &i : m_items)
        rows.append({{u"pyjsm"_s, i.pyjsm}, {u"xmmc"_s, i.xmmc}, {u"yhhdj"_s, money(i.yhhdj)}, {u"dw"_s, i.dw}});
    m_itemModel->setRows(std::move(rows));
    // The first item becomes current so Enter or the add button has a target at once.
    if (!m_items.isEmpty())
        m_ui->DBGrid2->setCurrentIndex(m_itemModel->index(0, 0));
}

// The row to keep is read before the model is reset. toLast picks the newest line. Otherwise the
// old row is kept but capped: with row 7 kept and 5 lines left, row 4 is chosen. Every caller runs
// this inside showingDbErrors.
void TFormxhjz::reloadLines(bool toLast)
{
    const int keep = m_ui->DBGrid1->currentIndex().isValid() ? m_ui->DBGrid1->currentIndex().row() : 0;
    m_lines = openLines(*m_context.db, boatNumber());
    QList<QVariantMap> rows;
    for (const ConsumptionLine &l : m_lines) {
        rows.append({{u"xh"_s, l.xh}, {u"xmmcbz"_s, l.xmmcbz}, {u"dw"_s, l.dw}, {u"sl"_s, l.sl.toDouble()},
            {u"yfhdj"_s, money(l.yfhdj)}, {u"xsje"_s, money(l.xsje)}, {u"dyf"_s, l.dyf}, {u"kwsm"_s, l.kwsm},
            {u"fwy"_s, l.fwy}, {u"czy"_s, l.czy}, {Charged, l.isCharged()}});
    }
    m_lineModel->setRows(std::move(rows));
    if (m_lines.isEmpty())
        return;
    const int row = toLast ? int(m_lines.size()) - 1 : std::min(keep, int(m_lines.size()) - 1);
    m_ui->DBGrid1->setCurrentIndex(m_lineModel->index(row, 0));
    m_ui->DBGrid1->scrollTo(m_lineModel->index(row, 0));
}

void TFormxhjz::showTotal(const Money &total)
{
    m_ui->lhj->setText(total.toPlainString());
}

// The pointer points into m_lines and becomes invalid at the next reloadLines, so callers must
// copy what they need first.
const ConsumptionLine *TFormxhjz::currentLine() const
{
    const QModelIndex index = m_ui->DBGrid1->currentIndex();
    if (!index.isValid() || index.row() >= m_lines.size())
        return nullptr;
    return &m_lines[index.row()];
}

// Closes the board window's pop-up only when that board and its pop-up exist. Most actions call
// this before acting.
void TFormxhjz::closeBoardPopUp()
{
    if (TFormftgl *board = TFormftgl::instance(); board && board->popUp())
        board->popUp()->closePopUp();
}

// The search is cleared with signals blocked and then run once, showing the full list for the
// current category before focus returns to the search box.
void TFormxhjz::finishAdd()
{
    {
        const QSignalBlocker block(m_ui->Edit1);
        m_ui->Edit1->clear();
    }
    searchItems();
    m_ui->Edit2->clear();
    m_ui->Edit1->setFocus();
}

// An empty quantity defaults to "1". Without a valid item row the form is just reset. The line is
// written with the group caption cut at "->": "Hall 2->Boat 7" becomes "Hall 2". On success the
// new last line is selected and the total re-read. finishAdd runs in every case.
void TFormxhjz::addLine()
{
    if (m_ui->Edit2->text().trimmed().isEmpty())
        m_ui->Edit2->setText(QStringLiteral("1"));
    const QModelIndex index = m_ui->DBGrid2->currentIndex();
    if (m_items.isEmpty() || !index.isValid() || index.row() >= m_items.size()) {
        finishAdd();
        return;
    }
    QString caption = m_ui->GroupBox2->title();
    const qsizetype arrow = caption.indexOf(QStringLiteral("->"));
    if (arrow >= 0)
        caption.truncate(arrow);
    AddLineInput input {boatNumber(), caption, m_items[index.row()], m_ui->Edit2->text()};
    showingDbErrors([&] {
        if (outcome::show(addConsumptionLine(*m_context.db, *m_context.session, input), this)) {
            reloadLines(true);
            showTotal(openLinesTotal(*m_context.db, boatNumber()));
        }
    });
    finishAdd();
}

void TFormxhjz::deleteCurrentLine()
{
    showingDbErrors([&] {
        const ConsumptionLine *line = currentLine();
        if (!line) {
            // With no current line, only the frozen message from linesFrozen is shown, if there is
            // one.
            if (const auto frozen = linesFrozen(*m_context.db, boatNumber()))
                Messages::instance().info(*frozen);
            return;
        }
        const qint64 iid = line->iid;
        const Outcome check = checkDeleteLine(*m_context.db, boatNumber(), *line);
        // Deletion needs the check to pass and outcome::confirm to agree. Either refusal leaves
        // the lines as they are.
        if (!outcome::show(check, this) || !outcome::confirm(check))
            return;
        // The delete outcome is shown, but the lines and total are reloaded whatever it was.
        outcome::show(deleteConsumptionLine(*m_context.db, boatNumber(), iid), this);
        reloadLines(false);
        showTotal(openLinesTotal(*m_context.db, boatNumber()));
    });
}

void TFormxhjz::printSlip()
{
    closeBoardPopUp();
    showingDbErrors([&] {
        const auto slip = loadPreCheckoutSlip(*m_context.db, boatNumber());
        if (!slip) {
            Messages::instance().info(consumptiontext::nothingToPrint());
            return;
        }
        // A missing settings object gives an empty strleft instead of a null dereference.
        const QString strleft = m_context.settings ? m_context.settings->strleft : QString();
        PrintService::instance().preview(renderPreCheckoutSlip(*slip, strleft, Clock::now()));
    });
}

// Nothing is reloaded afterwards, because the guest data do not appear in either grid.
void TFormxhjz::editGuestData()
{
    closeBoardPopUp();
    if (m_guestDataDialog)
        m_guestDataDialog(this, boatNumber());
}

void TFormxhjz::returnCurrentLine()
{
    closeBoardPopUp();
    showingDbErrors([&] {
        const ConsumptionLine *line = currentLine();
        // Without a current line, id 0 goes to checkReturn, and its outcome decides what is shown.
        // After the return dialog closes, the lines and total are reloaded whether it saved or was
        // cancelled.
        const Result<ReturnForm> check = checkReturn(*m_context.db, boatNumber(), line ? line->iid : 0);
        if (!outcome::show(check, this) || !m_returnDialog)
            return;
        m_returnDialog(this, check.value);
        reloadLines(false);
        showTotal(openLinesTotal(*m_context.db, boatNumber()));
    });
}

void TFormxhjz::giftCurrentLine()
{
    closeBoardPopUp();
    showingDbErrors([&] {
        const ConsumptionLine *line = currentLine();
        // This follows the same pattern as returns: id 0 stands for no current line, and the lines
        // and total are reloaded after the gift dialog whatever its result.
        const Result<GiftForm> check = checkGift(*m_context.db, boatNumber(), line ? line->iid : 0);
        if (!outcome::show(check, this) || !m_giftDialog)
            return;
        m_giftDialog(this, check.value);
        reloadLines(false);
        showTotal(openLinesTotal(*m_context.db, boatNumber()));
    });
}

void TFormxhjz::addPackage()
{
    closeBoardPopUp();
    showingDbErrors([&] {
        // Frozen lines block the package dialog before it opens.
        if (const auto frozen = linesFrozen(*m_context.db, boatNumber())) {
            Messages::instance().info(*frozen);
            return;
        }
        if (!m_packageDialog)
            return;
        m_packageDialog(this, boatNumber());
        reloadLines(true);
        // Unlike the other actions, this refresh uses openLinesNetTotal, and it selects the last
        // line because the package lines are new.
        showTotal(openLinesNetTotal(*m_context.db, boatNumber()));
    });
}

} // namespace quorvel
