#include <QTableView>
#include <QTemporaryDir>

#include "core/clock.h"
#include "core/report/reportengine.h"
#include "reports/billqueries.h"
#include "reports/pagedheaders.h"
#include "support/apptest.h"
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

class QueryWindowPagesTest : public AppTest {
protected:
    void prepare() override
    {
        Clock::set(QDateTime(QDate(2026, 7, 15), QTime(12, 0)));
        insertPagedHeaders(db());
    }
    static void run(QueryWindow &w, const QString &from, const QString &to)
    {
        w.fromEdit()->setText(from);
        w.toEdit()->setText(to);
        click(&w, u"BitBtn1"_s);
    }
    // The amounts the grid shows, in order (the column "销售金额").
    static QStringList amounts(const QueryWindow &w)
    {
        QStringList out;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            out << Money::fromVariant(w.model()->row(r).value(u"xsje"_s)).toPlainString();
        return out;
    }
    static void scrollToEnd(QueryWindow &w)
    {
        for (int guard = 0; guard < 20 && w.model()->canFetchMore({}); ++guard)
            w.model()->fetchMore({});
        EXPECT_FALSE(w.model()->canFetchMore({}));
    }
};

// Two rows a page: the totals cover the whole range at once, scrolling reads the
// rest in order; a second query while rows are pending shows only its own rows,
// the counter can write meanwhile, and preview and export take every row.
TEST_P(QueryWindowPagesTest, RowsComeAsTheGridScrolls)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    QueryWindow w(context(), dailyTakingsQuery());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setPageRows(2);
    int exported = -1;
    w.setExporter([&](QTableView *grid) {
        exported = int(GridExport::visibleColumns(grid).rows.size());
        return true;
    });
    w.show();

    run(w, u"2026-07-13"_s, u"2026-07-15"_s);
    EXPECT_EQ(amounts(w), (QStringList {u"2"_s, u"4"_s}));
    EXPECT_TRUE(w.model()->canFetchMore({}));
    EXPECT_EQ(w.totalTexts().front(), u"28"); // 1 + 2 + ... + 7

    // A later query while the first still has rows to come.
    run(w, u"2026-07-14"_s, u"2026-07-15"_s);
    EXPECT_EQ(w.model()->rowCount(), 2);
    {
        Transaction tx(db()); // the counter settles a bill meanwhile
        db().exec(u"update ftxhhzb set rs = 3 where fjh = 'B1'"_s);
        tx.commit();
    }
    scrollToEnd(w);
    EXPECT_EQ(amounts(w), (QStringList {u"1"_s, u"3"_s, u"6"_s, u"5"_s}));
    EXPECT_EQ(w.totalTexts().front(), u"15");

    run(w, u"2026-07-13"_s, u"2026-07-15"_s);
    click(&w, u"BitBtn2"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(printer.previewed.front().pages.front().textList().count(u"2026-07-14"_s), 3);
    EXPECT_EQ(w.model()->rowCount(), 2); // the preview read its own rows
    click(&w, u"BitBtn3"_s);
    EXPECT_EQ(exported, 7);
    EXPECT_EQ(amounts(w), (QStringList {u"2"_s, u"4"_s, u"7"_s, u"1"_s, u"3"_s, u"6"_s, u"5"_s}));

    // Nothing found: no rows, none to come, no totals.
    run(w, u"2026-07-16"_s, u"2026-07-20"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有您需要查询的数据！"_s});
    EXPECT_EQ(w.model()->rowCount(), 0);
    EXPECT_FALSE(w.model()->canFetchMore({}));
    EXPECT_EQ(w.totalTexts(), QStringList(6, QString()));
}

// A bill settled between the query and "打印预览" is neither shown nor summed: it is not printed.
TEST_P(QueryWindowPagesTest, APreviewLeavesOutABillSettledAfterTheQuery)
{
    RecordingPrintService printer;
    for (const QueryDef &query : {billListQuery(), dailyTakingsQuery()}) {
        SCOPED_TRACE(query.window.toStdString());
        Transaction scratch(db()); // rolled back: the next window starts from the same bills
        QueryWindow w(context(), query);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.setPageRows(2);
        w.show();
        run(w, u"2026-07-13"_s, u"2026-07-15"_s);
        EXPECT_EQ(w.totalTexts().front(), u"28");
        db().exec(u"insert into ftxhhzb(fjh, djrq, jzr, xsje, zkhje, reallsh) "
                  "values('B8', :d, '张三', 8, 8, 'XH260714001008')"_s,
            {{u"d"_s, QDate(2026, 7, 14)}});
        click(&w, u"BitBtn2"_s);
        ASSERT_FALSE(printer.previewed.isEmpty());
        QStringList printed;
        for (const ReportPage &page : printer.previewed.last().pages)
            printed += page.textsFrom(u"xsje"_s);
        EXPECT_EQ(printed.size(), 7);
        EXPECT_EQ(w.totalTexts().front(), u"28");
    }
}

QUORVEL_BACKENDS(QueryWindowPagesTest);

} // namespace
