/*
 * Checks several query windows against behaviour the user sees: typed criteria stop at their
 * database column width, the sales chart empties for a range without sales, the reversal and
 * detail buttons act on the first row right after a query, and the credit-bill picker has a help
 * button. Each test builds one window on the context of the AppTest or MemberQueryFixture fixture
 * and drives it through child widgets found by object name. RecordingMessages and RecordingHelp
 * capture what the windows ask, show or open, so the assertions read those lists. QUORVEL_BACKENDS
 * instantiates each parameterized fixture.
 */
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QtCharts/QBarSet>

#include "cards/points.h"
#include "cards/ui/cardquerywindow.h"
#include "cards/ui/tformjfdhcx.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dbvalue.h"
#include "core/querydef.h"
#include "core/vocabulary.h"
#include "frontdesk/settlement/ui/tformqdbj.h"
#include "reports/memberqueries.h"
#include "reports/memberqueryfixture.h"
#include "reports/ui/saleschartview.h"
#include "reports/ui/txs_cptsfm.h"
#include "support/apptest.h"
#include "support/recordinghelp.h"
#include "support/recordingmessages.h"
#include "support/seed.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/querywindow.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

using WindowReviewTest = AppTest;

// Typing more than a criterion's column holds stops at the column's width, in
// every card and points query with a typed criterion.
TEST_P(WindowReviewTest, TypedCriteriaHoldNoMoreThanTheirColumn)
{
    // Captures any message a window raises while keys are typed, so a message cannot stop the
    // loop; this test does not inspect it.
    RecordingMessages messages;
    // One case per criterion box: a factory for the window, the object name of the QLineEdit, and
    // the table and column whose width must cap it.
    const struct {
        std::function<QWidget *(const AppContext &)> make;
        const char *box;
        const char *table;
        const char *column;
    } cases[] = {
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Issued, c); }, "Edit1", "fkb", "khkh"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Issued, c); }, "Edit4", "fkb", "jsr"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Issued, c); }, "Edit5", "fkb", "csrq"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Issued, c); }, "Edit6", "fkb", "fd"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::TopUps, c); }, "Edit1", "czpzb", "khkh"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::TopUps, c); }, "Edit2", "czpzb", "khmc"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::TopUps, c); }, "Edit5", "czpzb", "fd"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Balances, c); }, "Edit2", "fkb", "khmc"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Refunds, c); }, "Edit1", "tkb", "khkh"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Lost, c); }, "Edit1", "gsb", "khkh"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Replacements, c); }, "Edit1", "gzkgs",
            "ybh"},
        {[](const AppContext &c) { return new CardQueryWindow(CardQueryKind::Replacements, c); }, "Edit2", "gzkgs",
            "khmc"},
        {[](const AppContext &c) { return new TFormjfdhcx(c); }, "Edit3", "jfdhmxb", "khkh"},
        {[](const AppContext &c) { return new TFormjfsc(c); }, "Edit3", "fkb", "khkh"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.table + "." + c.column);
        // The unique_ptr owns the window for one iteration. Clearing WA_DeleteOnClose on the next
        // line means a close inside the window cannot delete it, which would leave the unique_ptr
        // to delete it a second time.
        std::unique_ptr<QWidget> w(c.make(context()));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        auto *box = child<QLineEdit>(*w, QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        // The cap comes from columnWidth for the same table and column. The ASSERT_GT stops a zero
        // width from turning the check below into one that passes for an empty box.
        const int width = columnWidth(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        ASSERT_GT(width, 0);
        // Types five characters more than the column holds. For example, with a width of 20, 25
        // keystrokes go in and the box must keep exactly 20 of them, so all five extra characters
        // were dropped.
        QTest::keyClicks(box, QString(width + 5, u'1'));
        EXPECT_EQ(box->text().size(), width);
    }
}

// A range without sales empties the chart of its period, as a range with
// sales fills it; a range that is no range leaves the chart as it is.
TEST_P(WindowReviewTest, ChartEmptiesForARangeWithoutSales)
{
    // Fixes the clock so the window's defaults and the inserted rows share a known month. The
    // scope guard resets the clock even when an ASSERT ends the test early.
    Clock::set(QDateTime(QDate(2026, 7, 14), QTime(18, 0)));
    const auto resetClock = qScopeGuard([] { Clock::reset(); });
    // Three sales rows, on days 1 to 3 of the same month, with amounts 1, 2 and 3 and a distinct
    // reallsh each.
    for (int d = 1; d <= 3; ++d) {
        db().exec(u"insert into ftxhhzb(fjh, djrq, nyf, xsje, reallsh) values('B01', :djrq, '202607', :xsje, :r)"_s,
            {{u"djrq"_s, QDate(2026, 7, d)}, {u"xsje"_s, d}, {u"r"_s, u"XH%1"_s.arg(d)}});
    }
    RecordingMessages messages;
    Txs_cptsfm w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    SalesChartView *day = w.chartView(ChartPeriod::Day);
    // Each query sets both range boxes, then clears the recorded messages before clicking, so
    // every step below sees only the messages of its own click.
    auto query = [&](const QString &from, const QString &to) {
        w.fromEdit()->setText(from);
        w.toEdit()->setText(to);
        messages.shown.clear();
        click(&w, u"BitBtn1"_s);
    };

    // A range over the three days gives three day bars and three points in the day state.
    query(u"2026-07-01"_s, u"2026-07-03"_s);
    EXPECT_EQ(day->bars()->count(), 3);
    EXPECT_EQ(w.state(ChartPeriod::Day).points.size(), 3);

    // An empty start date is no range. It raises exactly one message and leaves the three bars
    // from the previous query in place.
    query(u""_s, u"2026-07-03"_s);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(day->bars()->count(), 3);

    // A valid range with no sales shows only noDataFound. It clears both the bars and the stored
    // points and resets the page label, instead of keeping the previous chart.
    query(u"2026-07-10"_s, u"2026-07-12"_s);
    EXPECT_EQ(messages.shown, QStringList {querytext::noDataFound()});
    EXPECT_EQ(day->bars()->count(), 0);
    EXPECT_TRUE(w.state(ChartPeriod::Day).points.isEmpty());
    EXPECT_EQ(child<QLabel>(w, u"LabelPage"_s)->text(), u"1/1页");
}

// After a query the first exchange is the one under the cursor: "兑换冲正"
// asks about it without a click on the grid.
TEST_P(WindowReviewTest, ReversalActsOnTheFirstExchangeAfterAQuery)
{
    RecordingMessages messages;
    // One card with kdhzjf "10" and one exchange from today in the normal state, so the query
    // returns a single row.
    seed::card(db(), {.khkh = u"C001"_s, .khmc = u"王五"_s, .kdhzjf = u"10"_s});
    db().exec(u"insert into jfdhmxb(khkh, khmc, bcdhjf, yjf, rq, czy, bz) "
              "values('C001', '王五', 5, 10, :rq, '张三', :bz)"_s,
        {{u"rq"_s, QDateTime(Clock::today(), QTime(9, 0))}, {u"bz"_s, exchangestate::normal()}});
    TFormjfdhcx w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // The query makes that exchange the current row. The next click on BitBtn3 has no selection on
    // the grid and must still ask about card C001.
    click(&w, u"BitBtn1"_s);
    ASSERT_EQ(w.model()->rowCount(), 1);
    click(&w, u"BitBtn3"_s);
    EXPECT_EQ(messages.asked, QStringList {pointstext::askReverse(u"C001"_s)});
}

// The credit-bill picker has the "帮助&H" of its tool row, as the arrears picker does.
TEST_P(WindowReviewTest, CreditBillPickerOpensTheGuide)
{
    RecordingMessages messages;
    // RecordingHelp records every URL the help button opens, in place of a real viewer.
    RecordingHelp help;
    TFormqdbj w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *button = child<QPushButton>(w, u"btnHelp"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), u"帮助&H");
    button->click();
    // The button must open exactly one URL: the local index file that RecordingHelp names.
    EXPECT_EQ(help.opened, QList<QUrl> {QUrl::fromLocalFile(help.indexFile())});
}

QUORVEL_BACKENDS(WindowReviewTest);

using FirstRowTest = MemberQueryFixture;

// After a query the first voucher is the one under the cursor: "消费明细"
// opens its lines without a click on the grid.
TEST_P(FirstRowTest, DetailOpensTheFirstVoucherAfterAQuery)
{
    RecordingMessages messages;
    Rows opened;
    QueryWindow w(context(), memberConsumptionQuery());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // Replaces the window's detail opener so the lines it would show are captured in `opened`.
    w.setDetailOpener([&opened](QWidget *, const Rows &lines) { opened = lines; });
    w.fromEdit()->setText(u"2026-07-01"_s);
    click(&w, u"BitBtn1"_s);
    // The query from the given start date must return two vouchers. BitBtn5 is clicked without
    // choosing one, so the detail must come from the first row.
    ASSERT_EQ(w.model()->rowCount(), 2);
    click(&w, u"BitBtn5"_s);
    ASSERT_EQ(opened.size(), 1);
    // That first voucher has a single line, whose xmmcbz is read back through dbText.
    EXPECT_EQ(dbText(opened.front().value(u"xmmcbz"_s)), u"可乐");
}

QUORVEL_BACKENDS(FirstRowTest);

} // namespace
