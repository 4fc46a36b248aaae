/*
 * Checks the card list queries on each backend. runCardQuery filters the rows that prepare()
 * inserts and returns them with their totals. cardQueryExport turns the same criteria into a
 * titled table, and cardQueryLayout renders the rows read into report pages. Most tests compare
 * the definition's first grid column, whose values here are card or voucher numbers, with the rows
 * that should match. The last two backend tests check that the prefix indexes serve the
 * case-insensitive card search, also after Schema::ensure upgrades an older database.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/cardmodel.h"
#include "cards/cardqueries.h"
#include "cards/cardquerylayouts.h"
#include "core/report/reportengine.h"
#include "core/schema.h"
#include "support/apptest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Five cards whose numbers share prefixes, their vouchers, refunds, loss flags and replacements.
class CardQueriesTest : public AppTest {
protected:
    // Card 13 has a null birthday and 14 an empty one, so no birthday list shows either. Card
    // 120's flag in gsb is N, so only 12 and 1234 count as lost. The replacements are dated so
    // that 120's (03-02) is older than 12's (03-03).
    void prepare() override
    {
        db().exec(
            u"insert into fkb(khkh, khmc, tell, bkrq, dbkrq, cvalue, ye, jsr, csrq, fd) values"
            "('12', '王一', '111', '2024-03-01 09:00:00', '2024-03-01 00:00:00', 100, 80, '张三', '12-25', 'A'),"
            "('120', '王二', '222', '2024-03-02 10:00:00', '2024-03-02 00:00:00', 200, 150, '李四', '01-05', 'B'),"
            "('1234', '李三', '333', '2024-03-05 11:00:00', '2024-03-05 00:00:00', 50, 50, '张三', '06-15', 'A'),"
            "('13', '赵四', '444', '2024-04-01 12:00:00', '2024-04-01 00:00:00', 10, 0, '李四', null, 'B'),"
            // the issue window stores an empty birthday box as ''
            "('14', '钱五', '555', '2024-04-02 12:00:00', '2024-04-02 00:00:00', 0, 0, '李四', '', 'B')"_s);
        // CZ3 carries a time of day; CZ4's marker is neither 是 nor 否.
        db().exec(u"insert into czpzb(czpzh, khkh, khmc, xsje, czje, dczrq, fkbz, fd) values"
                  "('CZ1', '12', '王一', 100, 100, '2024-03-01 00:00:00', '是', 'A'),"
                  "('CZ2', '12', '王一', 50, 60, '2024-03-10 00:00:00', '否', 'A'),"
                  "('CZ3', '120', '王二', 30, 30, '2024-03-10 12:30:00', '否', 'B'),"
                  "('CZ4', '1234', '李三', 7, 7, '2024-03-10 00:00:00', 'x', 'A')"_s);
        db().exec(
            u"insert into tkb(khkh, khmc, tkje, tkrq, czy) values"
            "('12', '王一', 20, '2024-03-20 00:00:00', '张三'), ('120', '王二', 5, '2024-03-21 00:00:00', '张三')"_s);
        db().exec(u"insert into gsb(khkh, sfzh, gsflag) values ('12', '王一', 'Y'), ('120', '王二', 'N'), "
                  "('1234', '李三', 'Y')"_s);
        db().exec(
            u"insert into gzkgs(ybh, xbh, khmc, ye, hkrq) values"
            "('12', '99', '王一', 80, '2024-03-03 00:00:00'), ('120', '98', '王二', 150, '2024-03-02 00:00:00')"_s);
    }
};

// When ordered is false, keys are sorted before comparing, so only the set counts. When it is
// true, the query's own order is checked. Totals are always compared as given.
struct QueryCase {
    const char *name;
    CardQueryKind kind;
    CardQueryCriteria criteria;
    QStringList keys; // the first column of each row
    bool ordered;
    QStringList totals;
};

TEST_P(CardQueriesTest, EachQueryFiltersAndTotals)
{
    using K = CardQueryKind;
    // TopUps totals are the xsje sums of vouchers marked 是, of those marked 否, and of both: 100,
    // then 50+30=80, then 180, with CZ4 in neither. Balances totals are the cvalue and ye sums:
    // for 12, 120 and 1234 that is 100+200+50=350 and 80+150+50=280. Birthdays come in order from
    // the range's first day, so 12-25 precedes 01-05 across the year's end.
    const QList<QueryCase> cases {
        {"card prefix", K::Issued, {.card = u"12"_s}, {u"12"_s, u"120"_s, u"1234"_s}, false, {u"3"_s}},
        {"one issue day", K::Issued, {.from = u"2024-03-02"_s, .to = u"2024-03-02"_s}, {u"120"_s}, false, {u"1"_s}},
        {"operator and branch", K::Issued, {.operatorName = u"张三"_s, .branch = u"A"_s}, {u"12"_s, u"1234"_s}, false,
            {u"2"_s}},
        {"birthday", K::Issued, {.birthday = u"01-05"_s}, {u"120"_s}, false, {u"1"_s}},
        {"every voucher", K::TopUps, {}, {u"CZ1"_s, u"CZ2"_s, u"CZ3"_s, u"CZ4"_s}, false,
            {u"100"_s, u"80"_s, u"180"_s}},
        {"one voucher day", K::TopUps, {.from = u"2024-03-10"_s, .to = u"2024-03-10"_s}, {u"CZ2"_s, u"CZ3"_s, u"CZ4"_s},
            false, {u"0"_s, u"80"_s, u"80"_s}},
        {"holder prefix", K::TopUps, {.name = u"王"_s}, {u"CZ1"_s, u"CZ2"_s, u"CZ3"_s}, false,
            {u"100"_s, u"80"_s, u"180"_s}},
        {"balances by balance", K::Balances, {.card = u"12"_s, .order = 2}, {u"120"_s, u"12"_s, u"1234"_s}, true,
            {u"350"_s, u"280"_s}},
        {"balances by card", K::Balances, {.to = u"2024-03-02"_s}, {u"12"_s, u"120"_s}, true, {u"300"_s, u"230"_s}},
        {"birthdays over the year's end", K::Birthdays, {.from = u"12-20"_s, .to = u"01-10"_s}, {u"12"_s, u"120"_s},
            true, {u"2"_s}},
        {"birthdays of the year", K::Birthdays, {.from = u"01-01"_s, .to = u"12-31"_s}, {u"120"_s, u"1234"_s, u"12"_s},
            true, {u"3"_s}},
        {"refunds of one card", K::Refunds, {.card = u"12"_s}, {u"12"_s}, false, {u"1"_s, u"20"_s}},
        {"every refund", K::Refunds, {}, {u"12"_s, u"120"_s}, false, {u"2"_s, u"25"_s}},
        {"lost only", K::Lost, {.card = u"12"_s}, {u"12"_s, u"1234"_s}, false, {}},
        {"replacements oldest first", K::Replacements, {}, {u"120"_s, u"12"_s}, true, {}},
        {"replacements by holder", K::Replacements, {.name = u"王一"_s}, {u"12"_s}, true, {}},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A to-date covers its whole day: 120, issued at 10:00 on 03-02, and CZ3, at 12:30 on
        // 03-10, both match.
        const auto found = runCardQuery(db(), c.kind, c.criteria);
        ASSERT_TRUE(found.ok()) << found.text().toStdString();
        // The key is the first grid column of the kind's definition, so one loop reads card
        // numbers, voucher numbers or ybh for replacements.
        const QString key = cardQueryDef(c.kind).grid.columns.first().name;
        QStringList keys;
        for (const Row &r : found.value.rows)
            keys << dbText(r.value(key));
        // Plain string order, which is why the unordered cases list 12, 120, 1234 and CZ1 to CZ4.
        if (!c.ordered)
            keys.sort();
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(found.value.totals, c.totals);
    }
}

TEST_P(CardQueriesTest, NothingFoundOrUnusableCriteriaRefuse)
{
    using K = CardQueryKind;
    // Each kind refuses with its own text when nothing matches. A birthday range with no end comes
    // back Silent with no text instead of Refused, and a birthday or date that is not a real day
    // is refused before any search.
    const struct {
        CardQueryKind kind;
        CardQueryCriteria criteria;
        Outcome::Status status;
        QString text;
    } cases[] {
        {K::Issued, {.card = u"9"_s}, Outcome::Status::Refused, u"没有您需要查询的数据!"_s},
        {K::TopUps, {.card = u"9"_s}, Outcome::Status::Refused, u"没有您需要查询的数据1"_s},
        {K::Refunds, {.card = u"1"_s}, Outcome::Status::Refused, u"没有您需查询的数据"_s},
        {K::Issued, {.birthday = u"13-45"_s}, Outcome::Status::Refused, cardtext::badBirthday()},
        {K::Birthdays, {.from = u"07-01"_s, .to = u"07-31"_s}, Outcome::Status::Refused, u"没有找到您需要的数据!"_s},
        {K::Birthdays, {.from = u"01-01"_s}, Outcome::Status::Silent, {}},
        {K::Issued, {.from = u"2024-13-45"_s}, Outcome::Status::Refused, u"日期格式不对！"_s},
        // a wildcard typed in the card box is a character, not a pattern
        {K::Lost, {.card = u"_2"_s}, Outcome::Status::Refused, u"没有您需要查询的数据"_s},
    };
    for (const auto &c : cases) {
        const auto found = runCardQuery(db(), c.kind, c.criteria);
        EXPECT_EQ(found.status, c.status) << c.text.toStdString();
        EXPECT_EQ(found.text(), c.text);
        // No refusal carries totals.
        EXPECT_TRUE(found.value.totals.isEmpty());
    }
}

// A card number in another letter case is found alike on both backends, in every prefix query.
TEST_P(CardQueriesTest, CardPrefixesIgnoreLetterCase)
{
    using K = CardQueryKind;
    // The four tables store the same number in four letter cases. Every other card is all digits,
    // so each typed prefix matches exactly one row, and that row keeps the case it was stored in.
    db().exec(u"insert into fkb(khkh, khmc) values ('ab7', '孙七')"_s);
    db().exec(u"insert into czpzb(czpzh, khkh, khmc, fkbz) values ('CZ9', 'Ab7', '孙七', '否')"_s);
    db().exec(u"insert into gsb(khkh, sfzh, gsflag) values ('aB7', '孙七', 'Y')"_s);
    db().exec(u"insert into gzkgs(ybh, xbh, khmc, hkrq) values ('AB7', 'C7', '孙七', '2024-03-04 00:00:00')"_s);
    const struct {
        CardQueryKind kind;
        QString key;
    } cases[] {{K::Issued, u"ab7"_s}, {K::Balances, u"ab7"_s}, {K::TopUps, u"CZ9"_s}, {K::Lost, u"aB7"_s},
        {K::Replacements, u"AB7"_s}};
    for (const auto &c : cases) {
        // AB and ab differ from each other only in case, and aB7 is the whole number, spelled like
        // none of the stored ones except gsb's.
        for (const QString &typed : {u"AB"_s, u"ab"_s, u"aB7"_s}) {
            SCOPED_TRACE(c.key.toStdString() + ' ' + typed.toStdString());
            const auto found = runCardQuery(db(), c.kind, {.card = typed});
            ASSERT_TRUE(found.ok()) << found.text().toStdString();
            ASSERT_EQ(found.value.rows.size(), 1);
            EXPECT_EQ(dbText(found.value.rows[0].value(cardQueryDef(c.kind).grid.columns.first().name)), c.key);
        }
    }
}

// Texts an earlier version stored as birthdays are listed by no range, and the queries still run.
TEST_P(CardQueriesTest, StoredBirthdaysThatAreNoDaysAreNeverListed)
{
    // Neither text is a month and day, so no range may list them, not even one that spans the
    // whole year.
    db().exec(u"insert into fkb(khkh, khmc, csrq) values ('15', '周八', '13-45'), ('16', '吴九', 'ab-cd')"_s);
    const struct {
        QString from;
        QString to;
        QStringList keys;
    } cases[] {{u"12-20"_s, u"01-10"_s, {u"12"_s, u"120"_s}}, {u"01-01"_s, u"12-31"_s, {u"120"_s, u"1234"_s, u"12"_s}},
        {u"12-31"_s, u"12-30"_s, {u"120"_s, u"1234"_s, u"12"_s}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        const auto found = runCardQuery(db(), CardQueryKind::Birthdays, {.from = c.from, .to = c.to});
        ASSERT_TRUE(found.ok()) << found.text().toStdString();
        QStringList keys;
        for (const Row &r : found.value.rows)
            keys << dbText(r.value(u"khkh"_s));
        EXPECT_EQ(keys, c.keys);
        // A birthday list's only total is its row count.
        EXPECT_EQ(found.value.totals, QStringList {QString::number(c.keys.size())});
    }
}

TEST_P(CardQueriesTest, ExportsTitlesAndRowsOfTheCriteria)
{
    // Only card 12 has both prefix 12 and birthday 12-25. Amounts come out as stored ("100", not
    // "100.00"), and the last cell is empty for this card.
    const auto issued = cardQueryExport(db(), CardQueryKind::Issued, {.card = u"12"_s, .birthday = u"12-25"_s});
    ASSERT_TRUE(issued.ok()) << issued.text().toStdString();
    EXPECT_EQ(issued.value,
        (TRowDatas {{u"客户卡号"_s, u"客户姓名"_s, u"总充值金额"_s, u"卡中余额"_s, u"生日"_s, u"办卡日期"_s, u"电话"_s,
                        u"会员类型"_s},
            {u"12"_s, u"王一"_s, u"100"_s, u"80"_s, u"12-25"_s, u"2024-03-01 09:00:00"_s, u"111"_s, QString()}}));

    const auto birthdays = cardQueryExport(db(), CardQueryKind::Birthdays, {.from = u"06-01"_s, .to = u"06-30"_s});
    ASSERT_TRUE(birthdays.ok());
    // The birthday export has a fifth title and a fifth cell, both empty.
    EXPECT_EQ(birthdays.value,
        (TRowDatas {{u"卡号"_s, u"客户名称"_s, u"电话"_s, u"生日"_s, QString()},
            {u"1234"_s, u"李三"_s, u"333"_s, u"06-15"_s, QString()}}));

    const auto yearsEnd = cardQueryExport(db(), CardQueryKind::Birthdays, {.from = u"12-20"_s, .to = u"01-10"_s});
    ASSERT_TRUE(yearsEnd.ok());
    // Both cards across the year's end are exported, in addition to the title row.
    EXPECT_EQ(yearsEnd.value.size(), 3); // titles, 12 and 120

    // An empty range gives a refusal text instead of a titles-only table.
    const auto none = cardQueryExport(db(), CardQueryKind::Birthdays, {.from = u"07-01"_s, .to = u"07-02"_s});
    EXPECT_EQ(none.text(), u"请先点击查询!"_s);
}

// A fixed print time lets the printed date texts compare exactly: TopUps prints it with the time,
// Balances the date only.
const QDateTime kPrintTime(QDate(2024, 5, 1), QTime(15, 30, 0));

// Every list prints what the query read: its captions, one line per row and the sum of its summary.
TEST_P(CardQueriesTest, ListsPrintTheRowsOfTheQuery)
{
    using K = CardQueryKind;
    // The summaries sum every row read. Issued and Balances print cvalue, 100+200+50+10+0=360.00.
    // TopUps prints xsje 100+50+30+7=187.00, which counts CZ4, unlike the query totals split by
    // marker. Balances uses a smaller paper than the other two.
    const struct {
        CardQueryKind kind;
        QString title;
        QStringList captions;
        QString key;
        QStringList summary; // the label, the sum, then what follows
        QSizeF paper;
    } cases[] {
        {K::Issued, u"发卡报表"_s,
            {u"卡号"_s, u"姓名"_s, u"操作员"_s, u"收现"_s, u"可消费金额"_s, u"办卡日期"_s, u"卡折扣"_s}, u"khkh"_s,
            {u"合计:"_s, u"360.00"_s, u"---1---"_s}, {210, 297}},
        {K::TopUps, u"充值查询报表"_s,
            {u"凭证号"_s, u"卡号"_s, u"客户名称"_s, u"现收"_s, u"充值金额"_s, u"原余额"_s, u"现余额"_s, u"充值日期"_s,
                u"经手人"_s},
            u"czpzh"_s, {u"充值合计:"_s, u"187.00"_s, u"打印日期"_s, u"2024-05-01 15:30:00"_s}, {210, 297}},
        {K::Balances, u"余额查询报表"_s,
            {u"卡号"_s, u"客户名称"_s, u"联系电话"_s, u"总充值金额"_s, u"余额"_s, u"充值日期"_s}, u"khkh"_s,
            {u"充值合计:"_s, u"360.00"_s, u"打印日期"_s, u"2024-05-01"_s}, {182, 257}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const auto found = runCardQuery(db(), c.kind, {});
        ASSERT_TRUE(found.ok());
        // All cases run with empty criteria, and the few rows fit on one page.
        const PageModel pages = cardQueryLayout(c.kind)->render(found.value.rows, kPrintTime);
        ASSERT_EQ(pages.pageCount(), 1);
        EXPECT_EQ(pages.paperSize(), c.paper);
        const ReportPage &page = pages.pages.first();
        const QStringList texts = page.textList();
        EXPECT_EQ(page.textsFrom(u"title"_s), QStringList {c.title});
        // The title is the first text, so the captions are checked from index 1.
        EXPECT_EQ(texts.mid(1, c.captions.size()), c.captions);
        QStringList keys;
        for (const Row &r : found.value.rows)
            keys << dbText(r.value(c.key));
        // One printed line per row read, in the query's order.
        EXPECT_EQ(page.textsFrom(c.key), keys);
        // The summary is the last run of texts on the page.
        EXPECT_EQ(texts.mid(texts.size() - c.summary.size()), c.summary);
    }
    // Birthdays has no print layout, so cardQueryLayout gives a null for it.
    EXPECT_FALSE(cardQueryLayout(K::Birthdays));
}

TEST_P(CardQueriesTest, AnOlderDatabaseGetsTheCardPrefixIndexes)
{
    const QStringList names {u"fkb_khkh_like"_s, u"czpzb_khkh_like"_s};
    // Both indexes exist on a fresh database, and again after a rebuild at step 4 followed by the
    // upgrade, which must also reach the current schema version.
    EXPECT_EQ(indexesPresent(names), 2);
    upgradeWithout(names, 4); // the step before them
    EXPECT_EQ(indexesPresent(names), 2);
    EXPECT_EQ(count(u"select max(version) from schema_version"_s), Schema::currentVersion());
}

// The prefix searches ignore letter case through the dialect, and their indexes serve that
// expression, also on a database made before.
TEST_P(CardQueriesTest, CardPrefixSearchesAreServedByTheirIndexes)
{
    // Returns an empty string when the plan names the table's _khkh_like index, else the whole
    // plan, so that a failure message shows what the planner chose.
    const auto served = [&](const QString &table) {
        // EXPLAIN takes no parameters on PostgreSQL: the prefix is written in.
        const QString sql = u"select * from %1 where "_s.arg(table)
            + db().likeNoCase(u"khkh"_s, u"kh"_s).replace(u":kh"_s, u"'ab%'"_s);
        // With only a few rows, PostgreSQL would scan the table anyway, so sequential scans are
        // turned off for the explain and restored after it.
        if (db().isPostgres())
            db().exec(u"set enable_seqscan = off"_s);
        const Rows plan = db().select((db().isPostgres() ? u"explain "_s : u"explain query plan "_s) + sql);
        if (db().isPostgres())
            db().exec(u"reset enable_seqscan"_s);
        QString text;
        for (const Row &r : plan)
            for (int i = 0; i < r.count(); ++i)
                text += dbText(r.value(i)) + u'\n';
        return text.contains(table + u"_khkh_like"_s) ? QString() : text;
    };
    for (const QString &table : {u"fkb"_s, u"czpzb"_s})
        EXPECT_EQ(served(table), QString()) << table.toStdString();

    // As the schema's fifth step made them: a plain like's index.
    if (db().isPostgres()) {
        for (const QString &table : {u"fkb"_s, u"czpzb"_s}) {
            db().exec(u"drop index %1_khkh_like"_s.arg(table));
            // A plain index on the column with varchar_pattern_ops serves a case-sensitive like,
            // not the case-ignoring expression. This is why served(fkb) must then return a plan.
            db().exec(u"create index %1_khkh_like on %1 (khkh varchar_pattern_ops)"_s.arg(table));
        }
        EXPECT_FALSE(served(u"fkb"_s).isEmpty());
    }
    // Setting the version back to 8 makes Schema::ensure treat the database as older. Afterwards
    // both indexes must serve the expression again, on PostgreSQL in place of the plain ones.
    db().exec(u"update schema_version set version = 8"_s);
    Schema::ensure(db());
    for (const QString &table : {u"fkb"_s, u"czpzb"_s})
        EXPECT_EQ(served(table), QString()) << table.toStdString();
}

// Runs the parameterised tests above once per backend that the macro sets up.
QUORVEL_BACKENDS(CardQueriesTest);

// A long list repeats title and captions on every page; the sum and the page
// number close the last page only.
TEST(CardQueryLayouts, LongListsRunOverPages)
{
    QList<QVariantList> values;
    // A hundred rows, each with cvalue 1.5, are enough for three pages.
    for (int i = 0; i < 100; ++i)
        values << QVariantList {
            QString::number(80000 + i), u"王"_s, u"张三"_s, u"1.5"_s, u"1"_s, u"2024-03-01 09:00:00"_s, u"10"_s};
    const PageModel pages = issuedCardsLayout().render(
        makeReportRows({u"khkh"_s, u"khmc"_s, u"jsr"_s, u"cvalue"_s, u"ye"_s, u"bkrq"_s, u"kzk"_s}, values),
        kPrintTime);
    ASSERT_EQ(pages.pageCount(), 3);
    int lines = 0;
    for (const ReportPage &p : pages.pages) {
        EXPECT_EQ(p.textsFrom(u"title"_s), QStringList {u"发卡报表"_s});
        EXPECT_TRUE(p.find(u"可消费金额"_s));
        // Counting khkh lines on every page proves that each row is printed exactly once.
        lines += int(p.textsFrom(u"khkh"_s).size());
    }
    EXPECT_EQ(lines, 100);
    EXPECT_TRUE(pages.pages.at(1).textsFrom(u"sum"_s).isEmpty());
    // The sum is 100 × 1.5 = 150.00, and it appears only on the last page, beside the page marker.
    EXPECT_EQ(pages.pages.last().textsFrom(u"sum"_s), QStringList {u"150.00"_s});
    EXPECT_EQ(pages.pages.last().textsFrom(u"page"_s), QStringList {u"---3---"_s});
}

} // namespace
