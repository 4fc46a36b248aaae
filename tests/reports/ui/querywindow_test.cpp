/*
 * Tests QueryWindow against the bill-query fixture by setting the date edits and other criteria,
 * clicking named buttons and then checking the grid model, the total texts, messages caught by
 * RecordingMessages and previews caught by RecordingPrintService. The exporter and the detail
 * opener are swapped for lambdas, so no dialog or other window appears and the test sees exactly
 * what they were given. Each window lives on the stack with WA_DeleteOnClose turned off, so
 * closing it never deletes an object the test frame owns.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "reports/billqueries.h"
#include "reports/billqueryfixture.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/gridexport.h"
#include "widgets/querywindow.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class QueryWindowTest : public BillQueryFixture {
protected:
    // Bundles the fixture's database, session and settings into the AppContext that every window
    // here is built from; the fixture keeps ownership of the settings object.
    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }
    // Only sets the text of both date edits and does not run the query, so each call is followed
    // by a click on BitBtn1.
    static void range(QueryWindow &w, const QString &from, const QString &to)
    {
        w.fromEdit()->setText(from);
        w.toEdit()->setText(to);
    }
};

// Query, preview and export; then a range without bills clears the grid and
// the totals, and preview and export do nothing.
TEST_P(QueryWindowTest, QueriesPreviewsExportsAndClearsOnEmpty)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    QTemporaryDir dir;
    QueryWindow w(context(), dailyTakingsQuery());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList written;
    // Writes the visible grid columns as a workbook in the temporary directory and records the
    // path, so the test can later count exports and read the file back.
    w.setExporter([&](QTableView *grid) {
        const QString file = dir.filePath(u"mrcx.xlsx"_s);
        GridExport::writeWorkbook(file, GridExport::visibleColumns(grid));
        written << file;
        return true;
    });
    w.show();
    EXPECT_EQ(w.objectName(), u"Formmrcx");
    EXPECT_EQ(w.fromEdit()->text(), u"2026-07-14"); // today, from the clock

    range(w, u"2026-07-13"_s, u"2026-07-14"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    EXPECT_EQ(w.model()->rowCount(), 3);
    // The first total is the sum of the next two here: 35 + 28.5 = 63.5.
    EXPECT_EQ(w.totalTexts(), (QStringList {u"63.5"_s, u"35"_s, u"28.5"_s, u"0"_s, u"9"_s, u"30"_s}));
    // Every total, the kitchen's too, has the room its figure needs.
    QApplication::processEvents();
    // Exactly six labels whose object names begin with total_, one for each entry of totalTexts().
    const QList<QLabel *> totals = w.findChildren<QLabel *>(QRegularExpression(u"^total_"_s));
    ASSERT_EQ(totals.size(), 6);
    for (const QLabel *value : totals)
        EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text()))
            << value->objectName().toStdString();

    click(&w, u"BitBtn2"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    // The recorded preview holds its pages, and the first page must carry the report title text.
    EXPECT_TRUE(printer.previewed.front().pages.front().textList().contains(u"营业报表"_s));

    click(&w, u"BitBtn3"_s);
    ASSERT_EQ(written.size(), 1);
    QFile file(written.front());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == "PK"); // an .xlsx is a zip

    // No bills fall in this range, so the grid and the totals must be emptied rather than keep the
    // previous result.
    range(w, u"2026-07-15"_s, u"2026-07-20"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有您需要查询的数据！"_s});
    EXPECT_EQ(w.model()->rowCount(), 0);
    // The totals become six empty strings, not zeros; compare the income-by-class window below,
    // which shows "0".
    EXPECT_EQ(w.totalTexts(), QStringList(6, QString()));
    click(&w, u"BitBtn2"_s);
    click(&w, u"BitBtn3"_s);
    // The counts are unchanged from before, so preview and export did nothing on the empty grid.
    EXPECT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(written.size(), 1);

    // An empty start date is refused with a message before any query runs.
    w.fromEdit()->clear();
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown.last(), u"日期不能为空！");
}

// The per-bill list filters by the chosen operator and opens the lines of the
// current bill; income by class shows 0 after the empty message.
TEST_P(QueryWindowTest, OperatorFilterLinesAndZeroTotal)
{
    RecordingMessages messages;
    QueryWindow w(context(), billListQuery());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    Rows opened;
    // Records the rows handed to the opener instead of opening a window.
    w.setDetailOpener([&](QWidget *, const Rows &lines) { opened = lines; });
    w.show();
    auto *who = child<QComboBox>(w, u"jzr"_s);
    ASSERT_TRUE(who);
    // Entry 0 is the all-staff choice, so a named operator must sit at index 1 or later.
    EXPECT_EQ(who->itemText(0), u"所有员工");
    ASSERT_GE(who->findText(u"李四"_s), 1);
    who->setCurrentIndex(who->findText(u"李四"_s));
    range(w, u"2026-07-01"_s, u"2026-07-31"_s);
    click(&w, u"BitBtn1"_s);
    ASSERT_EQ(w.model()->rowCount(), 1);
    EXPECT_EQ(w.totalTexts().first(), u"10");

    // The opener receives the lines of the current bill, so a current row must be set before
    // BitBtn5.
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    click(&w, u"BitBtn5"_s);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(dbText(opened.front().value(u"xmmcbz"_s)), u"可乐");

    // Index -1 leaves no operator chosen, and the query is refused with a message.
    who->setCurrentIndex(-1);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown.last(), u"请先选择收银员");

    QueryWindow byClass(context(), incomeByClassQuery());
    byClass.setAttribute(Qt::WA_DeleteOnClose, false);
    range(byClass, u"2026-07-15"_s, u"2026-07-15"_s);
    click(&byClass, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown.last(), u"没有找到您需要的数据！");
    EXPECT_EQ(byClass.totalTexts(), QStringList {u"0"_s});
    EXPECT_EQ(byClass.findChild<QPushButton *>(u"BitBtn3"_s) != nullptr, true);
    // This window is never shown; its buttons are checked only as child objects.
    QueryWindow methods(context(), paymentMethodsQuery());
    EXPECT_EQ(methods.findChild<QPushButton *>(u"BitBtn3"_s), nullptr); // no Excel command
}

QUORVEL_BACKENDS(QueryWindowTest);

} // namespace
