/*
 * Tests StockQueryWindow over the stock fixture for four queries: stock on hand, the count,
 * receipts and issues. Each test sets criteria widgets, clicks named buttons and checks the model
 * rows, the messages and questions caught by RecordingMessages, the previews, the stock levels
 * read through stockTexts(), and exported files compared byte for byte with what TExport2Excel
 * builds from the expected rows. The save dialog is a lambda returning a path in a temporary
 * directory. The last two tests check which widget holds focus when a window opens in a QMdiArea,
 * and the left-to-right order of the visible command buttons.
 */
#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "reports/stockqueries.h"
#include "reports/stockqueryfixture.h"
#include "reports/ui/stockquerywindow.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class StockQueryWindowTest : public StockQueryFixture {
protected:
    // Returns an empty array when the file cannot be opened, so a missing export shows up as a
    // byte mismatch instead of stopping the test.
    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads one named field from each model row, in model order, as text; an empty model gives an
    // empty list.
    static QStringList column(const StockQueryWindow &w, const QString &name)
    {
        QStringList out;
        for (int i = 0; i < w.model()->rowCount(); ++i)
            out << w.model()->row(i).value(name).toString();
        return out;
    }
};

// The stock list: query, preview, export of what the criteria select (the
// file reads back as those rows, the name gets ".xls" once), and a query
// that finds nothing empties the grid.
TEST_P(StockQueryWindowTest, StockQueryPreviewsExportsAndEmpties)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    QTemporaryDir dir;
    StockQueryWindow w(context(), stockOnHandQuery());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList proposed;
    // Records the proposed name and filter and returns a path that already ends in .xls, which
    // lets the test check that no second suffix is appended.
    w.setSaveDialog([&](QWidget *, const QString &name, const QString &filter) {
        proposed << name << filter;
        return dir.filePath(u"库存.xls"_s);
    });
    w.show();
    EXPECT_EQ(w.objectName(), u"Formkccx");
    // The stock-on-hand query has no date range, so the start date edit stays hidden.
    EXPECT_FALSE(w.fromEdit()->isVisible()); // no date range
    EXPECT_EQ(child<QPushButton>(w, u"BitBtn2"_s)->text(), u"打印");

    // Typing into this criterion narrows the list to the two items checked below.
    child<QLineEdit>(w, u"pyjsm"_s)->setText(u"k"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    EXPECT_EQ(column(w, u"xmmc"_s), (QStringList {u"可乐"_s, u"矿泉水"_s}));

    click(&w, u"BitBtn2"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(printer.previewed.front().pages.front().textsFrom(u"xmmc"_s), (QStringList {u"可乐"_s, u"矿泉水"_s}));

    click(&w, u"BitBtn3"_s);
    EXPECT_EQ(proposed, (QStringList {u"库存报表"_s, u"*.xls"_s}));
    EXPECT_EQ(messages.shown, QStringList {u"数据已经导出"_s});
    // The first row holds the column titles, the rest the data; each amount is price times
    // quantity, for example 2.5 × 5 = 12.5 and 1.2 × 10 = 12.
    const TRowDatas expected {{u"产品类别"_s, u"项目名称"_s, u"单位"_s, u"单价"_s, u"库存数量"_s, u"库存金额"_s},
        {u"饮料"_s, u"可乐"_s, u"瓶"_s, u"2.5"_s, u"5"_s, u"12.5"_s},
        {u"饮料"_s, u"矿泉水"_s, u"瓶"_s, u"1.2"_s, u"10"_s, u"12"_s}};
    // The file must match byte for byte what TExport2Excel builds from these rows, so any change
    // to the column titles or the number format breaks the test.
    EXPECT_EQ(readAll(dir.filePath(u"库存.xls"_s)), TExport2Excel(expected).build());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"库存.xls.xls"_s)));

    // Cleared so that the next check sees only the empty-result message.
    messages.shown.clear();
    child<QLineEdit>(w, u"pyjsm"_s)->setText(u"zz"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有查询到您需要的数据！"_s});
    EXPECT_EQ(w.model()->rowCount(), 0);
    click(&w, u"BitBtn2"_s);
    // Still one preview: the empty grid gave nothing to print.
    EXPECT_EQ(printer.previewed.size(), 1); // nothing to preview
}

// Voiding from the receipt query: the question, the stock moved back, the
// list run again without an empty-result message; a second void is refused.
// A line delete asks about the item and moves only that line.
TEST_P(StockQueryWindowTest, VoidAndDeleteFromTheReceiptQuery)
{
    RecordingMessages messages;
    StockQueryWindow w(context(), receiptQuery());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // With both dates cleared the receipt query still runs, and it lists every line of RK001 and
    // RK002.
    w.fromEdit()->clear();
    w.toEdit()->clear();
    click(&w, u"BitBtn1"_s);
    ASSERT_EQ(column(w, u"djh"_s), (QStringList {u"RK001"_s, u"RK001"_s, u"RK001"_s, u"RK002"_s}));

    // Row 3 is the only line of RK002.
    w.grid()->setCurrentIndex(w.model()->index(3, 0)); // RK002
    // The recorded answers are replayed as the replies to the window's questions; false declines,
    // so the stock stays as it was.
    messages.answers = {false};
    click(&w, u"BitBtn5"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要整张作废入库单号为:RK002 单据吗？"_s});
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|5"_s, u"矿泉水|10"_s, u"薯片|3"_s}));

    messages.answers = {true};
    click(&w, u"BitBtn5"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    // Voiding RK002 moves its quantity back out of stock: the first item drops from 5 to 2, so
    // that document had received 3.
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|2"_s, u"矿泉水|10"_s, u"薯片|3"_s}));
    // The list is run again after the void, without RK002 and without an empty-result message.
    EXPECT_EQ(column(w, u"djh"_s), (QStringList {u"RK001"_s, u"RK001"_s, u"RK001"_s}));

    w.grid()->setCurrentIndex(w.model()->index(1, 0)); // RK001 矿泉水
    messages.asked.clear();
    messages.answers = {true};
    click(&w, u"BitBtn6"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除项目名称:矿泉水 的一条选中记录吗？"_s});
    // Only the deleted line moves: the second item drops from 10 to 6, while the other items keep
    // their levels.
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|2"_s, u"矿泉水|6"_s, u"薯片|3"_s}));
    EXPECT_EQ(column(w, u"xmmc"_s), (QStringList {u"可乐"_s, u"薯片"_s}));

    // Deleting the last line shown runs the list again without the empty-result message.
    child<QComboBox>(w, u"cplb"_s)->setCurrentText(u"零食"_s);
    click(&w, u"BitBtn1"_s);
    ASSERT_EQ(column(w, u"xmmc"_s), QStringList {u"薯片"_s});
    messages.answers = {true};
    // This deletes the only line the list shows; the list is then run again and ends up empty,
    // with no message.
    click(&w, u"BitBtn6"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    EXPECT_EQ(w.model()->rowCount(), 0);
    // The deleted line held 1, so that item goes from 3 to 2.
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|2"_s, u"矿泉水|6"_s, u"薯片|2"_s}));
    child<QComboBox>(w, u"cplb"_s)->setCurrentText(u"所有类别"_s);

    // The voided documents: listed, but not voided again.
    child<QRadioButton>(w, u"zt2"_s)->setChecked(true);
    // This radio button lists voided documents: RK002, just voided, and RK003.
    click(&w, u"BitBtn1"_s);
    ASSERT_EQ(column(w, u"djh"_s), (QStringList {u"RK002"_s, u"RK003"_s}));
    messages.asked.clear();
    // A document that is already void is refused with a message before any question is asked.
    click(&w, u"BitBtn5"_s);
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(messages.shown, QStringList {u"此单据号已是作废状态！"_s});

    // A typed class that is none of the entries.
    messages.shown.clear();
    auto *cls = child<QComboBox>(w, u"cplb"_s);
    // Typed text that matches none of the entries is refused instead of being used as a class.
    cls->setEditText(u"饮"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"请选择产品类别！"_s});
}

// The count export writes what the class selects, after a query showed rows.
TEST_P(StockQueryWindowTest, CountExportKeepsToItsClass)
{
    RecordingMessages messages;
    QTemporaryDir dir;
    StockQueryWindow w(context(), countQuery());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList chosen;
    // Returns a name with no suffix; the file is read back below as 盘点.xls, so the window appends
    // .xls.
    w.setSaveDialog([&](QWidget *, const QString &name, const QString &) {
        chosen << name;
        return dir.filePath(u"盘点"_s);
    });
    w.show();
    // Before any query has shown rows, export opens no dialog.
    click(&w, u"BitBtn3"_s);
    EXPECT_TRUE(chosen.isEmpty()); // nothing shown yet

    child<QComboBox>(w, u"cplb"_s)->setCurrentText(u"零食"_s);
    click(&w, u"BitBtn1"_s);
    ASSERT_EQ(w.model()->rowCount(), 1);
    click(&w, u"BitBtn3"_s);
    EXPECT_EQ(chosen, QStringList {u"盘点报表"_s});
    // The variance column is counted minus stock: 3 − 3 = 0.
    const TRowDatas expected {
        {u"产品类别"_s, u"项目名称"_s, u"单位"_s, u"库存数量"_s, u"盘点数量"_s, u"盈亏数量"_s, u"日期"_s},
        {u"零食"_s, u"薯片"_s, u"瓶"_s, u"3"_s, u"3"_s, u"0"_s, u"2026-02-25"_s}};
    EXPECT_EQ(readAll(dir.filePath(u"盘点.xls"_s)), TExport2Excel(expected).build());
    EXPECT_EQ(messages.shown, QStringList {u"数据已经导出"_s});
}

// A window opened in the main window's area starts with its first box focused:
// the date range where it has one, otherwise its first criterion.
TEST_P(StockQueryWindowTest, OpensWithTheFirstBoxFocused)
{
    const struct {
        StockQuery query;
        QString focused;
    } cases[] = {{stockOnHandQuery(), u"cplb"_s}, {countQuery(), u"cplb"_s}, {receiptQuery(), u"Edit1"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.query.window.toStdString());
        // A fresh area for each case, so a window left from the previous case cannot hold the
        // focus.
        QMdiArea area;
        area.show();
        // QApplication::focusWidget() reports only the focus of the active window, so the area
        // must be active before the check.
        QApplication::setActiveWindow(&area);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        // The area takes ownership of the subwindow and deletes it together with the window when
        // it goes out of scope at the end of the loop body.
        area.addSubWindow(new StockQueryWindow(context(), c.query))->show();
        const QWidget *focused = QApplication::focusWidget();
        // A null focus widget compares as an empty name, so the case fails instead of crashing.
        EXPECT_EQ(focused ? focused->objectName() : QString(), c.focused);
    }
}

// The commands stand left to right as each window lists them.
TEST_P(StockQueryWindowTest, CommandsStandInTheirOrder)
{
    const struct {
        StockQuery query;
        QStringList captions;
    } cases[] = {{stockOnHandQuery(), {u"查询"_s, u"打印"_s, u"导出Excel"_s, u"返回"_s}},
        {countQuery(), {u"查询"_s, u"导出Excel"_s, u"打印"_s, u"返回"_s}},
        {receiptQuery(), {u"查询"_s, u"打印"_s, u"入库单整张作废"_s, u"删除一条记录"_s, u"返回"_s, u"帮助&H"_s}},
        {issueQuery(), {u"查询"_s, u"打印"_s, u"出库单整张作废"_s, u"删除一条记录"_s, u"返回"_s, u"帮助&H"_s}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.query.window.toStdString());
        StockQueryWindow w(context(), c.query);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        QList<QPushButton *> buttons = w.findChildren<QPushButton *>();
        // Hidden buttons and those captioned "..." are not commands and are left out.
        buttons.removeIf([&](const QPushButton *b) { return !b->isVisibleTo(&w) || b->text() == u"..."_s; });
        // findChildren() does not return children in on-screen order, so buttons are sorted by
        // their left edge in window coordinates.
        std::sort(buttons.begin(), buttons.end(), [&](const QPushButton *a, const QPushButton *b) {
            return a->mapTo(&w, QPoint()).x() < b->mapTo(&w, QPoint()).x();
        });
        QStringList captions;
        for (const QPushButton *b : buttons)
            captions << b->text();
        EXPECT_EQ(captions, c.captions);
    }
}

} // namespace

QUORVEL_BACKENDS(StockQueryWindowTest);
