#include "frontdesk/rental/ui/tformxhjz.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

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

TFormxhjz::TFormxhjz(const AppContext &context, const ConsumptionHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_handover(handover)
    , m_guestDataDialog([context](QWidget *p, const QString &boat) { TFormktxg::edit(context, boat, p); })
    , m_returnDialog([context](QWidget *p, const ReturnForm &f) { TFormtdgl::run(context, f, p); })
    , m_giftDialog([context](QWidget *p, const GiftForm &f) { TFormzsgl::run(context, f, p); })
    , m_packageDialog([context](QWidget *p, const QString &boat) { TFormtc::run(context, boat, p); })
{
    setObjectName(QStringLiteral("Formxhjz"));
    setWindowTitle(QStringLiteral("录入消费数据"));

    // Left: the items to choose from.
    m_search
        = makeLineEdit(this, QStringLiteral("Edit1"), columnWidth(QStringLiteral("sfxmb"), QStringLiteral("Pyjsm")));
    m_quantity = makeLineEdit(this, QStringLiteral("Edit2"));
    NumericKeyFilter::install(m_quantity);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("ComboBox1"));
    m_addButton = makeButton(this, QStringLiteral("spSkinButton1"), QStringLiteral("添加"));
    m_addButton->setAutoDefault(true); // Enter on the focused button adds
    auto *addHidden = makeButton(this, QStringLiteral("BitBtn1"), QString());
    addHidden->setVisible(false);
    m_itemModel = new RowSetModel(itemColumns(), this);
    m_itemGrid = makeReadOnlyGrid(this, QStringLiteral("DBGrid2"), m_itemModel, 22);
    m_itemGrid->setToolTip(QStringLiteral("双击可以新增消费"));

    auto *itemGroup = new QGroupBox(QStringLiteral("消费项目清单"), this);
    itemGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("拼音检索码/名称"), this));
    searchRow->addWidget(m_search, 1);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(new QLabel(QStringLiteral("消费数量"), this));
    quantityRow->addWidget(m_quantity, 1);
    quantityRow->addWidget(m_addButton);
    quantityRow->addWidget(addHidden);
    auto *categoryRow = new QHBoxLayout;
    categoryRow->addWidget(new QLabel(QStringLiteral("查看类别"), this));
    categoryRow->addWidget(m_category, 1);
    auto *itemLayout = new QVBoxLayout(itemGroup);
    itemLayout->addLayout(searchRow);
    itemLayout->addLayout(quantityRow);
    itemLayout->addLayout(categoryRow);
    itemLayout->addWidget(m_itemGrid, 1);
    itemLayout->addWidget(new QLabel(QStringLiteral("提示：双击网络中一条记录可以新增消费"), this));

    // Right: the boat's open lines.
    m_boat = new QLineEdit(handover.boatNumber, this);
    m_boat->setObjectName(QStringLiteral("Edit3"));
    m_boat->setVisible(false);
    m_lineModel = new RowSetModel(lineColumns(), this);
    m_lineModel->setRowColour(
        [](const QVariantMap &line) { return line.value(Charged).toBool() ? QColor(0, 128, 0) : QColor(Qt::red); });
    m_lineGrid = makeReadOnlyGrid(this, QStringLiteral("DBGrid1"), m_lineModel, 22);
    m_lineGrid->setToolTip(QStringLiteral("双击可以删除一条记录"));
    m_total = new QLabel(handover.total, this);
    m_total->setObjectName(QStringLiteral("lhj"));
    QFont totalFont = m_total->font();
    totalFont.setBold(true);
    totalFont.setPointSizeF(totalFont.pointSizeF() * 1.3);
    m_total->setFont(totalFont);

    m_lineGroup = new QGroupBox(handover.groupCaption, this);
    m_lineGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("提示：双击删除一条记录"), this));
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel(QStringLiteral("合计金额："), this));
    totalRow->addWidget(m_total);
    auto *lineLayout = new QVBoxLayout(m_lineGroup);
    lineLayout->addWidget(m_lineGrid, 1);
    lineLayout->addLayout(totalRow);
    lineLayout->addWidget(m_boat);

    // Buttons; the guest-data and package buttons are hidden, their keys work.
    auto *guestButton = makeButton(this, QStringLiteral("spSkinButton2"), QStringLiteral("修改客人信息(F2)"));
    guestButton->setVisible(false);
    auto *returnButton = makeButton(this, QStringLiteral("spSkinButton3"), QStringLiteral("退单(F3)"));
    auto *packageButton = makeButton(this, QStringLiteral("spSkinButton4"), QStringLiteral("套餐(F4)"));
    packageButton->setVisible(false);
    auto *giftButton = makeButton(this, QStringLiteral("spSkinButton5"), QStringLiteral("赠送(F6)"));
    auto *slipButton = makeButton(this, QStringLiteral("spSkinButton6"), QStringLiteral("结帐前打印(F7)"));
    auto *backButton = makeButton(this, QStringLiteral("spSkinButton7"), QStringLiteral("返回(F5)"));
    connect(guestButton, &QPushButton::clicked, this, &TFormxhjz::editGuestData);
    connect(returnButton, &QPushButton::clicked, this, &TFormxhjz::returnCurrentLine);
    connect(packageButton, &QPushButton::clicked, this, &TFormxhjz::addPackage);
    connect(giftButton, &QPushButton::clicked, this, &TFormxhjz::giftCurrentLine);
    connect(slipButton, &QPushButton::clicked, this, &TFormxhjz::printSlip);
    connect(backButton, &QPushButton::clicked, this, [this] {
        closeBoardPopUp();
        reject();
    });

    // The keys of the dialog's hidden menu.
    const struct {
        const char *name;
        const char *caption;
        Qt::Key key;
        void (TFormxhjz::*command)();
    } keys[] = {{"N1", "修改客人信息", Qt::Key_F2, &TFormxhjz::editGuestData},
        {"N2", "退单", Qt::Key_F3, &TFormxhjz::returnCurrentLine}, {"N3", "套餐", Qt::Key_F4, &TFormxhjz::addPackage},
        {"N4", "赠送", Qt::Key_F6, &TFormxhjz::giftCurrentLine},
        {"N5", "结帐前打印", Qt::Key_F7, &TFormxhjz::printSlip}};
    for (const auto &k : keys) {
        auto *action = new QAction(QString::fromUtf8(k.caption), this);
        action->setObjectName(QString::fromLatin1(k.name));
        action->setShortcut(k.key);
        connect(action, &QAction::triggered, this, k.command);
        addAction(action);
    }
    auto *backKey = new QAction(QStringLiteral("返回"), this);
    backKey->setObjectName(QStringLiteral("N6"));
    backKey->setShortcut(Qt::Key_F5);
    connect(backKey, &QAction::triggered, backButton, &QPushButton::click);
    addAction(backKey);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(guestButton);
    buttons->addWidget(returnButton);
    buttons->addWidget(packageButton);
    buttons->addWidget(giftButton);
    buttons->addStretch(1);
    buttons->addWidget(slipButton);
    buttons->addWidget(backButton);
    auto *groups = new QHBoxLayout;
    groups->addWidget(itemGroup, 2);
    groups->addWidget(m_lineGroup, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addLayout(buttons);
    fitToScreen(this, QSize(1000, 600));

    connect(m_search, &QLineEdit::textChanged, this, &TFormxhjz::searchItems);
    connect(m_category, &QComboBox::currentIndexChanged, this, &TFormxhjz::searchItems);
    connect(m_addButton, &QPushButton::clicked, addHidden, &QPushButton::click);
    connect(addHidden, &QPushButton::clicked, this, &TFormxhjz::addLine);
    connect(m_itemGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            addLine();
    });
    connect(m_lineGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            deleteCurrentLine();
    });
    m_search->installEventFilter(this);
    m_quantity->installEventFilter(this);
    m_itemGrid->installEventFilter(this);
}

void TFormxhjz::enter(const AppContext &context, const ConsumptionHandover &handover, QWidget *parent)
{
    TFormxhjz dialog(context, handover, parent);
    dialog.exec();
}

QString TFormxhjz::boatNumber() const
{
    return m_boat->text();
}

QString TFormxhjz::totalText() const
{
    return m_total->text();
}

void TFormxhjz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormxhjz::formShow()
{
    showingDbErrors([&] {
        reloadLines(false);
        const QSignalBlocker block(m_category);
        m_category->clear();
        m_category->addItems(itemCategories(*m_context.db));
        m_category->setCurrentIndex(0);
    });
    {
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    m_quantity->clear();
    searchItems();
    m_search->setFocus();
}

bool TFormxhjz::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_search) {
            // The operator keeps typing in the search box and walks the found items with the arrows.
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                moveItem(key->key() == Qt::Key_Up ? -1 : 1);
                return true;
            }
            if (isEnter(key)) {
                m_quantity->setFocus();
                return true;
            }
        } else if (watched == m_quantity && isEnter(key)) {
            m_addButton->setFocus();
            return true;
        } else if (watched == m_itemGrid && isEnter(key)) {
            if (!m_items.isEmpty())
                addLine();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == m_quantity) {
        // Entering the quantity selects it, so what is typed replaces the "1".
        if (m_quantity->text().isEmpty())
            m_quantity->setText(QStringLiteral("1"));
        m_quantity->selectAll();
        m_quantityClicked = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_quantity && m_quantityClicked) {
        m_quantityClicked = false;
        return true; // the press would put the caret where it landed
    } else if (event->type() == QEvent::FocusOut && watched == m_quantity) {
        m_quantityClicked = false;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormxhjz::moveItem(int step)
{
    if (m_items.isEmpty())
        return;
    const int current = m_itemGrid->currentIndex().isValid() ? m_itemGrid->currentIndex().row() : 0;
    const int row = std::clamp(current + step, 0, int(m_items.size()) - 1);
    m_itemGrid->setCurrentIndex(m_itemModel->index(row, 0));
    m_itemGrid->scrollTo(m_itemModel->index(row, 0));
}

void TFormxhjz::searchItems()
{
    QList<SaleItem> found;
    try {
        found = quorvel::searchItems(*m_context.db, m_search->text(), m_category->currentText());
    } catch (const DbError &) {
        // The list stays as it was; the next keystroke searches again.
        return;
    }
    m_items = found;
    QList<QVariantMap> rows;
    for (const SaleItem &i : m_items)
        rows.append({{u"pyjsm"_s, i.pyjsm}, {u"xmmc"_s, i.xmmc}, {u"yhhdj"_s, money(i.yhhdj)}, {u"dw"_s, i.dw}});
    m_itemModel->setRows(std::move(rows));
    if (!m_items.isEmpty())
        m_itemGrid->setCurrentIndex(m_itemModel->index(0, 0));
}

void TFormxhjz::reloadLines(bool toLast)
{
    const int keep = m_lineGrid->currentIndex().isValid() ? m_lineGrid->currentIndex().row() : 0;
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
    m_lineGrid->setCurrentIndex(m_lineModel->index(row, 0));
    m_lineGrid->scrollTo(m_lineModel->index(row, 0));
}

void TFormxhjz::showTotal(const Money &total)
{
    m_total->setText(total.toPlainString());
}

const ConsumptionLine *TFormxhjz::currentLine() const
{
    const QModelIndex index = m_lineGrid->currentIndex();
    if (!index.isValid() || index.row() >= m_lines.size())
        return nullptr;
    return &m_lines[index.row()];
}

void TFormxhjz::closeBoardPopUp()
{
    if (TFormftgl *board = TFormftgl::instance(); board && board->popUp())
        board->popUp()->closePopUp();
}

void TFormxhjz::finishAdd()
{
    {
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    searchItems();
    m_quantity->clear();
    m_search->setFocus();
}

void TFormxhjz::addLine()
{
    if (m_quantity->text().trimmed().isEmpty())
        m_quantity->setText(QStringLiteral("1"));
    const QModelIndex index = m_itemGrid->currentIndex();
    if (m_items.isEmpty() || !index.isValid() || index.row() >= m_items.size()) {
        finishAdd();
        return;
    }
    QString caption = m_lineGroup->title();
    const qsizetype arrow = caption.indexOf(QStringLiteral("->"));
    if (arrow >= 0)
        caption.truncate(arrow);
    AddLineInput input {boatNumber(), caption, m_items[index.row()], m_quantity->text()};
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
            if (const auto frozen = linesFrozen(*m_context.db, boatNumber()))
                Messages::instance().info(*frozen);
            return;
        }
        const qint64 iid = line->iid;
        const Outcome check = checkDeleteLine(*m_context.db, boatNumber(), *line);
        if (!outcome::show(check, this) || !outcome::confirm(check))
            return;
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
        const QString strleft = m_context.settings ? m_context.settings->strleft : QString();
        PrintService::instance().preview(renderPreCheckoutSlip(*slip, strleft, Clock::now()));
    });
}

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
        if (const auto frozen = linesFrozen(*m_context.db, boatNumber())) {
            Messages::instance().info(*frozen);
            return;
        }
        if (!m_packageDialog)
            return;
        m_packageDialog(this, boatNumber());
        reloadLines(true);
        showTotal(openLinesNetTotal(*m_context.db, boatNumber()));
    });
}

} // namespace quorvel
