/*
 * Drives the report analysis windows through their widgets, on AnalysisFixture data. Each test
 * builds a window on the fixture database and a session, sets the date range and filters, and
 * clicks buttons by object name: BitBtn1 queries, BitBtn2 previews, BitBtn3 exports and BitBtn4
 * closes. It then checks grid rows, column headers, totals, the messages collected in
 * messages.shown, the previews in printer.previewed and a count of export calls. The fixture class
 * supplies the context and helpers to set ranges, read headers or a named column, and swap the
 * exporter for a counter. Windows live on the stack, so each test turns off delete-on-close before
 * it can close them.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/windowregistry.h"
#include "core/columnwidth.h"
#include "core/session.h"
#include "reports/analyses.h"
#include "reports/analysisfixture.h"
#include "reports/ui/tformfwytjgl.h"
#include "reports/ui/tformtdcx.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/querywindow.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class AnalysisWindowsTest : public AnalysisFixture {
protected:
    // Built on each call. It points at the fixture's database and m_session, with the third field
    // left null.
    AppContext context() { return AppContext {&db(), &m_session, nullptr}; }
    static void range(QueryWindow &w, const QString &from, const QString &to)
    {
        w.fromEdit()->setText(from);
        w.toEdit()->setText(to);
    }
    // This reads from the grid's model, so it shows renames made after the type box changes.
    static QString header(QTableView *grid, int section)
    {
        return grid->model()->headerData(section, Qt::Horizontal).toString();
    }
    // Values keep row order, so a test can check ordering as well as content.
    static QStringList column(const RowSetModel *model, const QString &name)
    {
        QStringList out;
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->row(i).value(name).toString();
        return out;
    }
    // Counts the exports instead of writing a workbook.
    static void countExports(QueryWindow &w, int &count)
    {
        // The lambda holds count by reference, so the window must not export after count goes out
        // of scope. Returning true reports the export as done.
        w.setExporter([&count](QTableView *) {
            ++count;
            return true;
        });
    }

    Session m_session;
};

// The item sales window: category box, ordering, preview and export; an empty
// range says so and leaves nothing to preview or export.
TEST_P(AnalysisWindowsTest, ItemSalesFiltersOrdersPreviewsAndExports)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    QueryWindow w(context(), itemSalesQuery());
    // Closing a stack object with delete-on-close on would delete it a second time. Keeping it off
    // also leaves w valid to inspect after a close.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    int exports = 0;
    countExports(w, exports);
    w.show();
    auto *category = child<QComboBox>(w, u"ComboBox1"_s);
    ASSERT_TRUE(category);
    // The box starts empty, and with it empty the first query below lists all three items.
    EXPECT_TRUE(category->currentText().isEmpty());
    EXPECT_GE(category->findText(u"吧台"_s), 0);
    EXPECT_TRUE(child<QRadioButton>(w, u"RadioButton1"_s)->isChecked());
    // The edit's length limit follows the width of the dl column of ftxhmxb.
    EXPECT_EQ(category->lineEdit()->maxLength(), columnWidth(u"ftxhmxb"_s, u"dl"_s));

    range(w, u"2026-07-13"_s, u"2026-07-15"_s);
    click(&w, u"BitBtn1"_s);
    // With RadioButton1, the default, the order is 可乐, 炒饭, 画舫. RadioButton2 gives the reverse
    // order on this data.
    EXPECT_EQ(column(w.model(), u"xmmc"_s), (QStringList {u"可乐"_s, u"炒饭"_s, u"画舫"_s}));
    child<QRadioButton>(w, u"RadioButton2"_s)->setChecked(true);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(column(w.model(), u"xmmc"_s), (QStringList {u"画舫"_s, u"炒饭"_s, u"可乐"_s}));
    // The category is typed as edit text rather than picked, so the filter takes the typed text.
    // Only 可乐 falls under 吧台.
    category->setEditText(u"吧台"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(column(w.model(), u"xmmc"_s), QStringList {u"可乐"_s});
    // No message is expected after three successful queries. On failure, the messages are printed.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();

    click(&w, u"BitBtn2"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_TRUE(printer.previewed.front().pages.front().textList().contains(u"收费项目销售分析"_s));
    click(&w, u"BitBtn3"_s);
    EXPECT_EQ(exports, 1);

    // A single day with no data must produce the message and an empty model.
    range(w, u"2026-07-16"_s, u"2026-07-16"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有查询到您需要的数据！"_s});
    EXPECT_EQ(w.model()->rowCount(), 0);
    // Preview and export on an empty grid do nothing, so the counts stay at one.
    click(&w, u"BitBtn2"_s);
    click(&w, u"BitBtn3"_s);
    EXPECT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(exports, 1);
}

// The returns/gifts window renames its columns with the type, previews under
// the type's title, clears its totals when nothing is found, and closes on a
// click on the criteria panel.
TEST_P(AnalysisWindowsTest, ReturnsGiftsFollowTheType)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    TFormtdcx w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.objectName(), u"Formtdcx");
    EXPECT_EQ(w.findChild<QPushButton *>(u"BitBtn3"_s), nullptr); // no Excel command
    auto *type = child<QComboBox>(w, u"ComboBox1"_s);
    ASSERT_TRUE(type);
    // The default text ends with a space, and the comparison keeps it.
    EXPECT_EQ(type->currentText(), u"退单查询 ");
    EXPECT_EQ(header(w.grid(), 3), u"退单数量");

    // Choosing index 1 renames headers 3 and 7 at once, before any query runs.
    type->setCurrentIndex(1);
    EXPECT_EQ(header(w.grid(), 3), u"赠单数量");
    EXPECT_EQ(header(w.grid(), 7), u"赠单原因");
    range(w, u"2026-07-13"_s, u"2026-07-15"_s);
    click(&w, u"BitBtn1"_s);
    ASSERT_EQ(w.model()->rowCount(), 1);
    EXPECT_EQ(w.grid()->model()->index(0, 7).data().toString(), u"老客户");
    // The two totals for the single gift row are 2 and 57.
    EXPECT_EQ(w.totalTexts(), (QStringList {u"2"_s, u"57"_s}));
    click(&w, u"BitBtn2"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_TRUE(printer.previewed.front().pages.front().textList().contains(u"赠单查询报表"_s));

    type->setCurrentIndex(0);
    EXPECT_EQ(header(w.grid(), 7), u"退单原因");
    // Lines but no return: nothing listed, totals of 0, no message; no line at all: the message.
    range(w, u"2026-07-14"_s, u"2026-07-15"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(w.model()->rowCount(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(w.totalTexts(), (QStringList {u"0"_s, u"0"_s}));
    range(w, u"2026-07-16"_s, u"2026-07-20"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有您需要查询的数据！"_s});
    // With no line at all, the totals become empty strings rather than "0". This is what tells
    // this case apart from the one above.
    EXPECT_EQ(w.totalTexts(), (QStringList {QString(), QString()}));

    auto *panel = w.findChild<QGroupBox *>();
    ASSERT_TRUE(panel);
    auto *label = panel->findChild<QLabel *>();
    // A click on the label inside the panel must not close the window.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    // The click lands 3 px inside the panel's bottom-right corner, clear of its child label, and
    // that click closes the window.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 3, panel->height() - 3));
    EXPECT_FALSE(w.isVisible());
}

// The waiter statistics: the first page starts a week back and lists the
// lines of a name, the second sums per waiter and exports; "返回" on either
// page closes the window.
TEST_P(AnalysisWindowsTest, WaiterPagesQueryExportAndClose)
{
    RecordingMessages messages;
    TFormfwytjgl w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QueryWindow &lines = *w.linesPage();
    // The default range ends on 2026-07-15 and starts seven days earlier, on 2026-07-08.
    EXPECT_EQ(lines.fromEdit()->text(), u"2026-07-08");
    EXPECT_EQ(lines.toEdit()->text(), u"2026-07-15");
    EXPECT_EQ(lines.findChild<QPushButton *>(u"BitBtn2"_s), nullptr); // nothing to preview
    child<QLineEdit>(lines, u"Edit3"_s)->setText(u"张三"_s);
    click(&lines, u"BitBtn1"_s);
    EXPECT_EQ(lines.model()->rowCount(), 3);
    // There are three lines for 张三. Their totals are 3 and 2.5.
    EXPECT_EQ(lines.totalTexts(), (QStringList {u"3"_s, u"2.5"_s}));
    child<QLineEdit>(lines, u"Edit3"_s)->setText(u"王"_s);
    click(&lines, u"BitBtn1"_s);
    EXPECT_EQ(lines.model()->rowCount(), 0);
    EXPECT_EQ(lines.totalTexts(), (QStringList {u"0"_s, u"0"_s}));
    // Unlike the item sales window, an empty result here leaves messages.shown untouched.
    EXPECT_TRUE(messages.shown.isEmpty()); // the waiter pages say nothing when empty

    // The totals page is made current before use, and its buttons are then clicked directly.
    w.pages()->setCurrentIndex(1);
    QueryWindow &totals = *w.totalsPage();
    int exports = 0;
    countExports(totals, exports);
    // Both date edits are cleared. With no dates, the query still returns the three waiter rows,
    // with a total of 7.5.
    range(totals, QString(), QString());
    click(&totals, u"BitBtn1"_s);
    EXPECT_EQ(totals.model()->rowCount(), 3);
    EXPECT_EQ(totals.totalTexts(), QStringList {u"7.5"_s});
    click(&totals, u"BitBtn3"_s);
    EXPECT_EQ(exports, 1);
    // BitBtn4 on the totals page hides the outer window w, not just the page.
    click(&totals, u"BitBtn4"_s);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.totalsPage()); // the page stays with its window
}

// Staff commission and credit bills through the registry: their lists, the
// chosen entry's condition and the preview; every analysis has a window.
TEST_P(AnalysisWindowsTest, RegisteredWindowsListPickAndPreview)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    // Each name in this list must have an entry in the registry. A failure reports the missing
    // name.
    for (const char *name : {"TFormfwytjgl", "TFormygtc", "TFormsffx", "TFormtdcx", "TFormqdcx"})
        EXPECT_TRUE(windowFactories().contains(QString::fromLatin1(name))) << name;

    // The factory returns a new QWidget that the unique_ptr owns. The static_cast relies on that
    // factory building a QueryWindow.
    std::unique_ptr<QWidget> credit(windowFactories().value(u"TFormqdcx"_s)(context()));
    auto &bills = static_cast<QueryWindow &>(*credit);
    bills.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *unit = child<QComboBox>(bills, u"khkh"_s);
    ASSERT_TRUE(unit);
    // Entry 0 is 所有 and entry 1 is 甲公司's code and name. Choosing entry 1 limits the bills to B01.
    EXPECT_EQ(unit->itemText(0), u"所有");
    EXPECT_EQ(unit->itemText(1), u"D01 甲公司");
    unit->setCurrentIndex(1);
    range(bills, u"2026-07-13"_s, u"2026-07-15"_s);
    click(&bills, u"BitBtn1"_s);
    EXPECT_EQ(column(bills.model(), u"fjh"_s), QStringList {u"B01"_s});
    // This preview is checked later as printer.previewed.at(0), because previews are kept in click
    // order.
    click(&bills, u"BitBtn2"_s);

    std::unique_ptr<QWidget> staff(windowFactories().value(u"TFormygtc"_s)(context()));
    auto &commission = static_cast<QueryWindow &>(*staff);
    commission.setAttribute(Qt::WA_DeleteOnClose, false);
    range(commission, u"2026-07-13"_s, u"2026-07-15"_s);
    click(&commission, u"BitBtn1"_s);
    // The commission totals for the range are 3 and 3.
    EXPECT_EQ(commission.totalTexts(), (QStringList {u"3"_s, u"3"_s}));
    click(&commission, u"BitBtn2"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();

    ASSERT_EQ(printer.previewed.size(), 2);
    EXPECT_TRUE(printer.previewed.at(0).pages.front().textList().contains(u"签单单位挂帐报表"_s));
    // The second preview's "group" texts list 张三 before 李四.
    EXPECT_EQ(printer.previewed.at(1).pages.front().textsFrom(u"group"_s), (QStringList {u"张三"_s, u"李四"_s}));
}

QUORVEL_BACKENDS(AnalysisWindowsTest);

} // namespace
