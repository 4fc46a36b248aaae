/*
 * Checks that reading a card list page by page gives the same rows as the whole query.
 * openCardQuery returns a first page, the totals of every row, and a cursor whose next(n) and
 * rest() deliver the remainder. texts() turns each row into one line over every grid column, so
 * both content and order must match runCardQuery at each page size. A second test shows that the
 * cursor keeps to the rows present when the list opened, that an empty result refuses with no
 * cursor, and that refunds come whole.
 */
#include <gtest/gtest.h>

#include "cards/cardqueries.h"
#include "core/dbvalue.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Cards tied in every order a list offers (sums, days, birthdays), one without
// a total and an issue day, and vouchers sharing days.
class CardQueryPagesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops before the inserts when the base fixture skipped this backend or failed to set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // 01, 04 and 07 share an issue time, as do 02 and 05. 03 has no cvalue and no issue time,
        // and 05 has no ye. Several cards share a birthday, so every offered order meets ties.
        db().exec(u"insert into fkb(khkh, khmc, tell, cvalue, ye, bkrq, dbkrq, csrq) values"
                  "('01', 'A', '1', 100, 50, '2024-01-02 10:00:00', '2024-01-02 00:00:00', '03-01'),"
                  "('02', 'B', '2', 100, 20, '2024-01-01 09:00:00', '2024-01-01 00:00:00', '12-30'),"
                  "('03', 'C', '3', null, 50, null, '2024-01-02 00:00:00', '03-01'),"
                  "('04', 'D', '4', 300, 50, '2024-01-02 10:00:00', '2024-01-02 00:00:00', '01-02'),"
                  "('05', 'E', '5', 100, null, '2024-01-01 09:00:00', '2024-01-01 00:00:00', '12-30'),"
                  "('06', 'F', '6', 0, 0, '2024-01-03 08:00:00', '2024-01-03 00:00:00', '03-01'),"
                  "('07', 'G', '7', 100, 20, '2024-01-02 10:00:00', '2024-01-02 00:00:00', '01-02')"_s);
        // The vouchers are inserted out of number order, so the CZ01 to CZ06 expected below comes
        // from the query.
        db().exec(u"insert into czpzb(czpzh, khkh, khmc, xsje, czje, dczrq, fkbz) values"
                  "('CZ05', '01', 'A', 5, 5, '2024-01-02 00:00:00', '否'),"
                  "('CZ01', '01', 'A', 100, 100, '2024-01-01 00:00:00', '是'),"
                  "('CZ03', '02', 'B', 30, 30, '2024-01-02 00:00:00', '否'),"
                  "('CZ02', '02', 'B', 100, 100, '2024-01-01 00:00:00', '是'),"
                  "('CZ04', '04', 'D', 300, 300, '2024-01-02 00:00:00', '是'),"
                  "('CZ06', '07', 'G', 7, 7, '2024-01-03 00:00:00', '否')"_s);
    }

    // Joins every grid column of the kind with '|', so a comparison covers whole rows and not only
    // their keys.
    static QStringList texts(CardQueryKind kind, const Rows &rows)
    {
        QStringList out;
        for (const Row &r : rows) {
            QStringList cells;
            for (const GridColumn &c : cardQueryDef(kind).grid.columns)
                cells << r.value(c.name).toString();
            out << cells.join(u'|');
        }
        return out;
    }
};

// Read a page at a time by any page size, or a page and then the rest, a card
// list gives the rows of the whole query in its order, ties included; the totals
// cover every row. The orders themselves are checked where ties decide them.
TEST_P(CardQueryPagesTest, PagesGiveTheWholeListInOrder)
{
    using K = CardQueryKind;
    // A missing amount sorts as zero, and ties go by card number. By total: 04 (300), then 01, 02,
    // 05, 07 (100), then 03 (null) before 06 (0). By issue day, 03, with no issue time, comes
    // first.
    const struct {
        const char *name;
        K kind;
        CardQueryCriteria criteria;
        QStringList keys; // the first column of each row, in order; empty: not checked
    } cases[] {
        {"every card", K::Issued, {}, {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s}},
        {"cards of a day", K::Issued, {.from = u"2024-01-02"_s, .to = u"2024-01-02"_s}, {}},
        {"every voucher", K::TopUps, {}, {u"CZ01"_s, u"CZ02"_s, u"CZ03"_s, u"CZ04"_s, u"CZ05"_s, u"CZ06"_s}},
        {"vouchers of a day", K::TopUps, {.from = u"2024-01-02"_s, .to = u"2024-01-02"_s}, {}},
        {"balances by card", K::Balances, {.order = 0}, {}},
        {"balances by total", K::Balances, {.order = 1},
            {u"04"_s, u"01"_s, u"02"_s, u"05"_s, u"07"_s, u"03"_s, u"06"_s}},
        {"balances by balance", K::Balances, {.order = 2},
            {u"01"_s, u"03"_s, u"04"_s, u"02"_s, u"07"_s, u"05"_s, u"06"_s}},
        {"balances by issue day", K::Balances, {.order = 3},
            {u"03"_s, u"02"_s, u"05"_s, u"01"_s, u"04"_s, u"07"_s, u"06"_s}},
        {"birthdays of the year", K::Birthdays, {.from = u"01-01"_s, .to = u"12-31"_s},
            {u"04"_s, u"07"_s, u"01"_s, u"03"_s, u"06"_s, u"02"_s, u"05"_s}},
        {"birthdays over the year's end", K::Birthdays, {.from = u"12-01"_s, .to = u"03-01"_s},
            {u"02"_s, u"05"_s, u"04"_s, u"07"_s, u"01"_s, u"03"_s, u"06"_s}},
    };
    for (const auto &c : cases) {
        const Result<CardQueryResult> whole = runCardQuery(db(), c.kind, c.criteria);
        ASSERT_TRUE(whole.ok()) << c.name;
        const QStringList expected = texts(c.kind, whole.value.rows);
        if (!c.keys.isEmpty()) {
            QStringList keys;
            for (const Row &r : whole.value.rows)
                keys << dbText(r.value(cardQueryDef(c.kind).grid.columns.first().name));
            EXPECT_EQ(keys, c.keys) << c.name;
        }
        // Sizes from 1 up to the full row count, so the pages split both inside and at the end of
        // tied runs.
        for (int page : {1, 2, 3, 5, 7}) {
            SCOPED_TRACE(std::string(c.name) + " page " + std::to_string(page));
            const Result<CardQueryOpening> opened = openCardQuery(db(), c.kind, c.criteria, page);
            ASSERT_TRUE(opened.ok());
            // These kinds never report complete, even when one page of 7 holds every row.
            EXPECT_FALSE(opened.value.complete);
            // The totals come with the opening and cover every row, not only the first page.
            EXPECT_EQ(opened.value.totals, whole.value.totals);
            Rows rows = opened.value.first;
            while (opened.value.more && !opened.value.more->atEnd())
                rows += opened.value.more->next(page);
            EXPECT_EQ(texts(c.kind, rows), expected);

            // A fresh opening, because the first cursor has been read to its end.
            const Result<CardQueryOpening> again = openCardQuery(db(), c.kind, c.criteria, page);
            Rows thenRest = again.value.first;
            if (again.value.more)
                thenRest += again.value.more->rest();
            EXPECT_EQ(texts(c.kind, thenRest), expected);
        }
    }
}

// A card issued while the list is read does not join it: the rows stay the ones
// the count covers. Nothing found refuses with no rows to come; the small logs
// come whole, every column.
TEST_P(CardQueryPagesTest, TheOpenListKeepsToItsCountAndEmptyOrSmallListsComeWhole)
{
    const Result<CardQueryOpening> opened = openCardQuery(db(), CardQueryKind::Issued, {}, 2);
    ASSERT_TRUE(opened.value.more);
    db().exec(u"insert into fkb(khkh, khmc) values ('08', 'H')"_s);
    // The card inserted after opening is not read: 7 cards minus the 2 on the first page leaves 5.
    EXPECT_EQ(opened.value.more->rest().size(), 5);
    EXPECT_EQ(opened.value.totals, QStringList {u"7"_s});

    const Result<CardQueryOpening> none = openCardQuery(db(), CardQueryKind::Issued, {.card = u"9"_s}, 2);
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.text(), cardQueryDef(CardQueryKind::Issued).emptyText);
    EXPECT_EQ(none.value.more, nullptr);
    EXPECT_TRUE(none.value.first.isEmpty());

    db().exec(u"insert into tkb(khkh, khmc, tkje, tkrq) values ('01', 'A', 5, '2024-02-01 00:00:00'),"
              "('02', 'B', 6, '2024-02-02 00:00:00'), ('03', 'C', 7, '2024-02-03 00:00:00')"_s);
    const Result<CardQueryOpening> refunds = openCardQuery(db(), CardQueryKind::Refunds, {}, 1);
    ASSERT_TRUE(refunds.ok());
    EXPECT_TRUE(refunds.value.complete);
    EXPECT_EQ(refunds.value.more, nullptr);
    // Refunds come whole despite a page size of 1, and their totals are the count and 5+6+7=18.
    EXPECT_EQ(refunds.value.first.size(), 3);
    EXPECT_EQ(refunds.value.totals, (QStringList {u"3"_s, u"18"_s}));
}

} // namespace

QUORVEL_BACKENDS(CardQueryPagesTest);
