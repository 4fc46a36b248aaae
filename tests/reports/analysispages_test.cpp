#include <functional>

#include <gtest/gtest.h>

#include "core/keysetpages.h"
#include "core/schema.h"
#include "core/vocabulary.h"
#include "reports/analyses.h"
#include "reports/analysisfixture.h"
#include "reports/billqueries.h"
#include "reports/memberqueries.h"
#include "reports/pagedrows.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class AnalysisPagesTest : public AnalysisFixture {
protected:
    void SetUp() override
    {
        AnalysisFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Ties in every key column but the last: returns and gifts of one boat at one time,
        // lines of one waiter on one day, written out of their order.
        line({"B02", "R2", 14, "可乐", "(退单)", "吧台", "饮料", "-1", "5", "-5", "-5", "李四", "0", "洒了"});
        line({"B01", "R1", 13, "炒饭", "(退单)", "厨部", "主食", "-2", "28.5", "-57", "-57", "张三", "0", "慢"});
        line({"B01", "R1", 13, "可乐", "(退单)", "吧台", "饮料", "-3", "5", "-15", "-15", "张三", "0", "错点"});
        line({"B02", "R2", 14, "可乐", "(赠送)", "吧台", "饮料", "1", "5", "0", "0", "李四", "0", "", "生日"});
        line({"B01", "R1", 13, "可乐", "", "吧台", "饮料", "1", "5", "5", "5", "张三", "0.5"});
        // Commission of one waiter, day, bill and item more than once, one row twice over.
        commission("李四", "炒饭", "28.5", "1", "2", "2", 15);
        commission("张三", "可乐", "5", "3", "0.5", "1.5", 13);
        commission("张三", "可乐", "5", "1", "0.5", "0.5", 13);
        for (const auto &[number, card, on] : {std::tuple {"XH0005", "C2", 14}, {"XH0001", "C1", 13},
                 {"XH0004", "C1", 15}, {"XH0002", "C2", 13}, {"XH0003", "C1", 14}}) {
            insert(u"xhpzhhz"_s,
                {{u"xhpzh"_s, QString::fromLatin1(number)}, {u"khkh"_s, QString::fromLatin1(card)}, {u"xhje"_s, 10},
                    {u"yhhje"_s, 9}, {u"drq"_s, day(on)}});
        }
    }
};

// Read a page at a time, by any page size, or a page and then the rest at
// once, each long analysis gives exactly the rows of the whole query in its
// order, computed columns included; the totals cover every row.
TEST_P(AnalysisPagesTest, PagesGiveTheWholeResultInOrder)
{
    const QString d13 = u"2026-07-13"_s, d15 = u"2026-07-15"_s;
    const struct {
        const char *what;
        QueryDef query;
        QueryInput input;
        int rows;
    } cases[] {
        {"returns", returnsGiftsQuery(), {d13, d15, {{u"ComboBox1"_s, linemarker::returned()}}}, 4},
        {"gifts of one boat", returnsGiftsQuery(),
            {d13, d15, {{u"ComboBox1"_s, linemarker::gift()}, {u"Edit3"_s, u"B02"_s}}}, 2},
        {"waiter lines, no dates", waiterLinesQuery(), {{}, {}, {}}, 11},
        {"waiter lines by prefix", waiterLinesQuery(), {d13, d15, {{u"Edit3"_s, u"张"_s}}}, 6},
        {"staff commission", staffCommissionQuery(), {d13, d15, {{u"ygxm"_s, u"所有员工"_s}}}, 7},
        {"staff commission of a waiter", staffCommissionQuery(), {d13, d15, {{u"ygxm"_s, u"张三"_s}}}, 4},
        // Over more than a month SQLite reads the pages by the order's index.
        {"staff commission of a quarter", staffCommissionQuery(),
            {u"2026-06-01"_s, u"2026-08-31"_s, {{u"ygxm"_s, u"所有员工"_s}}}, 7},
        {"member consumption", memberConsumptionQuery(), {d13, u"2026-07-14"_s, {}}, 4},
        {"member consumption of a card", memberConsumptionQuery(), {d13, d15, {{u"khkh"_s, u"C1"_s}}}, 3},
    };
    for (const auto &c : cases) {
        ASSERT_FALSE(c.query.pageKey.isEmpty()) << c.what;
        const Result<QueryResult> whole = runQuery(db(), c.query, c.input);
        ASSERT_TRUE(whole.ok()) << c.what;
        const QStringList expected = gridTexts(c.query, whole.value.rows);
        EXPECT_EQ(expected.size(), c.rows) << c.what;
        for (int page : {1, 2, 3, 5}) {
            SCOPED_TRACE(std::string(c.what) + " page " + std::to_string(page));
            const Result<QueryOpening> opened = openQuery(db(), c.query, c.input, page);
            ASSERT_TRUE(opened.ok());
            EXPECT_EQ(opened.value.totals, whole.value.totals);
            EXPECT_EQ(gridTexts(c.query, pagedRows(opened.value, page)), expected);

            const Result<QueryOpening> again = openQuery(db(), c.query, c.input, page);
            Rows thenRest = again.value.first;
            if (again.value.more)
                thenRest += again.value.more->rest();
            EXPECT_EQ(gridTexts(c.query, thenRest), expected);
        }
    }
}

// A bill settled after the query is in neither the grid nor its totals: the printout, which reads
// every column of the layout again, leaves it out as well.
TEST_P(AnalysisPagesTest, APreviewHoldsTheRowsTheGridAndItsTotalsHold)
{
    const QString d13 = u"2026-07-13"_s, d15 = u"2026-07-15"_s;
    const auto newBill = [&] { bill("B09", "R9", 14, "", "现金结帐", "8", "8"); };
    const struct {
        const char *what;
        QueryDef query;
        QueryInput input;
        std::function<void()> settled;
    } cases[] {
        {"bill list", billListQuery(), {d13, d15, {{u"jzr"_s, u"所有员工"_s}}}, newBill},
        {"daily takings", dailyTakingsQuery(), {d13, d15, {}}, newBill},
        {"staff commission", staffCommissionQuery(), {d13, d15, {{u"ygxm"_s, u"所有员工"_s}}},
            [&] { commission("张三", "可乐", "5", "1", "0.5", "0.5", 14); }},
        {"returns", returnsGiftsQuery(), {d13, d15, {{u"ComboBox1"_s, linemarker::returned()}}},
            [&] {
                line({"B09", "R9", 14, "可乐", "(退单)", "吧台", "饮料", "-1", "5", "-5", "-5", "张三", "0", "冰"});
                newBill();
            }},
        {"member consumption", memberConsumptionQuery(), {d13, d15, {}},
            [&] {
                insert(u"xhpzhhz"_s,
                    {{u"xhpzh"_s, u"XH0000"_s}, {u"khkh"_s, u"C1"_s}, {u"xhje"_s, 8}, {u"yhhje"_s, 8},
                        {u"drq"_s, day(14)}});
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Transaction scratch(db()); // rolled back: every case starts from the same rows
        const Result<QueryResult> whole = runQuery(db(), c.query, c.input);
        ASSERT_TRUE(whole.ok());
        const Result<QueryOpening> opened = openQuery(db(), c.query, c.input, 2);
        ASSERT_TRUE(opened.ok());
        c.settled();
        const Result<Rows> printed = queryRows(db(), c.query, c.input, opened.value.bounds);
        ASSERT_TRUE(printed.ok());
        EXPECT_EQ(gridTexts(c.query, printed.value), gridTexts(c.query, whole.value.rows));
        EXPECT_EQ(gridTexts(c.query, pagedRows(opened.value, 2)), gridTexts(c.query, whole.value.rows));
        // Read afresh, the list has the new bill.
        EXPECT_EQ(runQuery(db(), c.query, c.input).value.rows.size(), whole.value.rows.size() + 1);
    }
}

// A list resumed after any row it read (a page late in the range) reads the rows that followed
// that row: its own bound at the page never drops a row at the range's start or a tie of the
// first key part.
TEST_P(AnalysisPagesTest, APageStartedAnywhereGivesTheRowsThatFollow)
{
    const QString d13 = u"2026-07-13"_s, d15 = u"2026-07-15"_s;
    const struct {
        const char *what;
        QueryDef query;
        QueryInput input;
    } cases[] {
        {"returns", returnsGiftsQuery(), {d13, d15, {{u"ComboBox1"_s, linemarker::returned()}}}},
        {"waiter lines", waiterLinesQuery(), {d13, d15, {}}},
        {"waiter lines, no dates", waiterLinesQuery(), {{}, {}, {}}},
        {"staff commission", staffCommissionQuery(), {d13, d15, {{u"ygxm"_s, u"所有员工"_s}}}},
        {"staff commission of a quarter", staffCommissionQuery(),
            {u"2026-06-01"_s, u"2026-08-31"_s, {{u"ygxm"_s, u"所有员工"_s}}}},
        {"member consumption", memberConsumptionQuery(), {u"2026-07-14"_s, d15, {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto open = [&] {
            Result<QueryOpening> opened = openQuery(db(), c.query, c.input, 1);
            EXPECT_TRUE(opened.ok());
            return opened.value;
        };
        const QueryOpening all = open();
        auto *keyset = dynamic_cast<KeysetPages *>(all.more.get());
        ASSERT_NE(keyset, nullptr);
        const Rows rows = pagedRows(all, 1);
        ASSERT_GE(rows.size(), 3);
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const QueryOpening later = open();
            auto *pages = dynamic_cast<KeysetPages *>(later.more.get());
            pages->resumeAfter(keyset->keyOf(rows.at(k)));
            EXPECT_EQ(gridTexts(c.query, pages->rest()), gridTexts(c.query, rows.mid(k + 1))) << "after row " << k;
        }
    }
}

// A paged list that finds nothing says so as the whole query does.
TEST_P(AnalysisPagesTest, NothingFoundIsRefusedWithTheQuerysText)
{
    for (const QueryDef &query :
        {returnsGiftsQuery(), waiterLinesQuery(), memberConsumptionQuery(), staffCommissionQuery()}) {
        QueryInput input {
            u"2026-08-01"_s, u"2026-08-31"_s, {{u"ComboBox1"_s, linemarker::returned()}, {u"ygxm"_s, u"所有员工"_s}}};
        const Result<QueryResult> whole = runQuery(db(), query, input);
        const Result<QueryOpening> opened = openQuery(db(), query, input, 2);
        EXPECT_EQ(opened.ok(), whole.ok()) << query.window.toStdString();
        EXPECT_EQ(opened.text(), whole.text()) << query.window.toStdString();
        EXPECT_TRUE(opened.value.first.isEmpty());
        EXPECT_EQ(opened.value.more, nullptr);
    }
}

// A database of the schema before gets the commission's identity: every row kept in its
// order and numbered, the indexes there, and a new row numbered after them.
TEST_P(AnalysisPagesTest, AnOlderDatabaseGetsTheCommissionIdentity)
{
    const QString columns = u"ygxm, xmmc, sl, dwtcje, ztcje, rq, zdlsh, xmdj"_s;
    const auto rows = [&](const QString &order) {
        QStringList out;
        for (const Row &r : db().select(u"select %1 from ygtcb order by %2"_s.arg(columns, order))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << dbText(r.value(i));
            out << cells.join(u'|');
        }
        return out;
    };
    const auto count = [&](const QString &sql) { return dbInt(db().scalar(sql)); };
    const QStringList before = rows(u"iid"_s);

    // The table as it was, without the column, holding the same rows.
    TableDef old = *Schema::table(u"ygtcb"_s);
    old.columns.removeIf([](const ColumnDef &c) { return c.type == ColType::Identity; });
    old.indexes.removeIf([](const IndexDef &i) { return i.columns.contains(u"iid"_s); });
    db().exec(u"create table ygtcb_was as select %1 from ygtcb"_s.arg(columns));
    db().exec(u"drop table ygtcb"_s);
    for (const QString &sql : Schema::ddl(old, db().isPostgres()))
        db().exec(sql);
    db().exec(u"insert into ygtcb (%1) select %1 from ygtcb_was"_s.arg(columns));
    db().exec(u"drop table ygtcb_was"_s);

    upgradeWithout({}, 7); // the step before it
    EXPECT_EQ(rows(u"iid"_s), before);
    EXPECT_EQ(count(u"select count(distinct iid) from ygtcb"_s), before.size());
    EXPECT_EQ(indexesPresent({u"ygtcb_zdlsh"_s, u"ygtcb_rq"_s, u"ygtcb_order"_s}), 3);
    EXPECT_EQ(count(u"select max(version) from schema_version"_s), Schema::currentVersion());

    db().exec(u"insert into ygtcb (ygxm, xmmc, sl, rq, zdlsh) values ('王五', '可乐', 1, '2026-07-16', 'X16')"_s);
    EXPECT_EQ(count(u"select iid from ygtcb where ygxm = '王五'"_s), before.size() + 1);
}

// The marker is written into the statement: only a marker of the list is taken.
TEST_P(AnalysisPagesTest, OnlyAListedMarkerIsSearched)
{
    for (const QString &typed : {u"x' or '1'='1"_s, u"(退"_s}) {
        const Result<QueryResult> r
            = runQuery(db(), returnsGiftsQuery(), {u"2026-07-13"_s, u"2026-07-15"_s, {{u"ComboBox1"_s, typed}}});
        EXPECT_FALSE(r.ok()) << typed.toStdString();
        EXPECT_EQ(r.text(), u"请先选择查询类型"_s);
        EXPECT_EQ(r.focus, u"ComboBox1"_s);
    }
}

QUORVEL_BACKENDS(AnalysisPagesTest);

} // namespace
