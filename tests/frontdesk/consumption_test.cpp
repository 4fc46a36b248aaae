/*
 * Checks consumption entry on an open rental through the ConsumptionFixture's helpers. It covers
 * the initials search and its category filter, the columns an added line carries, refused
 * quantities and unopened boats, renumbering of xh on delete, and the freezing of a boat's lines
 * once it is staged. The last two tests use a second connection. In one, another PC has already
 * staged the boat; in the other, the staging transaction still holds the boat row's lock while the
 * add runs. A refused change must leave line count and columns unchanged.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <QThread>

#include "frontdesk/consumptionfixture.h"
#include "frontdesk/rental/consumption.h"
#include "frontdesk/rental/returnsgifts.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ConsumptionTest : public ConsumptionFixture {
protected:
    // Item names the search returns for these initials and category, in the search's own order.
    QStringList found(const QString &initials, const QString &category = u"所有类别"_s)
    {
        QStringList names;
        for (const SaleItem &i : searchItems(db(), initials, category))
            names << i.xmmc;
        return names;
    }
    // A sorted copy, so search results compare as sets rather than in order.
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
};

TEST_P(ConsumptionTest, InitialsSearchIgnoresLetterCaseAndFiltersByClass)
{
    const QStringList kl = sorted({u"可乐"_s, u"烤肋排"_s, u"快乐船"_s});
    struct Case {
        const char *initials;
        const char *category;
        QStringList expected;
    };
    // kl matches all three names in any letter case and klc narrows to one; a category keeps only
    // its own items, and empty initials with a category list that whole category.
    for (const Case &c : {Case {"kl", "所有类别", kl}, Case {"KL", "所有类别", kl}, Case {"Kl", "所有类别", kl},
             Case {"klc", "所有类别", {u"快乐船"_s}}, Case {"kl", "饮料", {u"可乐"_s}},
             Case {"KL", "小吃", {u"烤肋排"_s}}, Case {"k", "饮料", sorted({u"可乐"_s, u"矿泉水"_s})},
             Case {"x", "所有类别", {}}, Case {"", "小吃", sorted({u"烤肋排"_s, u"果盘"_s})}}) {
        SCOPED_TRACE(c.initials + std::string(" / ") + c.category);
        EXPECT_EQ(sorted(found(QString::fromUtf8(c.initials), QString::fromUtf8(c.category))), c.expected);
    }
    // Without initials every item but the time fee, in entry order.
    EXPECT_EQ(found(QString()), (QStringList {u"可乐"_s, u"矿泉水"_s, u"烤肋排"_s, u"果盘"_s}));
    const QStringList categories = itemCategories(db());
    ASSERT_FALSE(categories.isEmpty());
    // 所有类别 comes first, followed by the classes of the seeded items.
    EXPECT_EQ(categories.first(), u"所有类别");
    EXPECT_EQ(sorted(categories.mid(1)), sorted({u"饮料"_s, u"小吃"_s}));
}

TEST_P(ConsumptionTest, WildcardsTypedInTheInitialsFindOnlyThemselves)
{
    addItem({.xmmc = u"甲"_s, .dl = u"吧台"_s, .xl = u"饮料"_s, .dw = u"瓶"_s, .pyjsm = u"ab"_s, .price = u"1"_s});
    addItem({.xmmc = u"乙"_s, .dl = u"吧台"_s, .xl = u"饮料"_s, .dw = u"瓶"_s, .pyjsm = u"a_b"_s, .price = u"1"_s});
    addItem({.xmmc = u"丙"_s, .dl = u"吧台"_s, .xl = u"饮料"_s, .dw = u"瓶"_s, .pyjsm = u"a%b"_s, .price = u"1"_s});
    struct Case {
        const char *initials;
        QStringList expected;
    };
    // _ and % match only themselves: a_ finds just a_b, A% just a%b, and a lone wildcard finds
    // nothing.
    for (const Case &c : {Case {"a_", {u"乙"_s}}, Case {"A%", {u"丙"_s}}, Case {"%", {}}, Case {"_", {}},
             Case {"a", sorted({u"甲"_s, u"乙"_s, u"丙"_s})}}) {
        SCOPED_TRACE(c.initials);
        EXPECT_EQ(sorted(found(QString::fromUtf8(c.initials))), sorted(c.expected));
    }
}

TEST_P(ConsumptionTest, AddedLineCarriesTheItemAndTheRental)
{
    // Two colas at 5 give xsje and zkhje 10 with zkdj 5; every column not listed keeps the
    // fixture's unwritten or rental values.
    const qint64 iid = added(u"可乐"_s, u"2"_s);
    EXPECT_EQ(columnsOf(iid),
        merged(merged(unwritten(), rental()),
            {{u"xh"_s, u"1"_s}, {u"fjmc"_s, caption()}, {u"reallsh"_s, bill()}, {u"xmmc"_s, u"可乐"_s},
                {u"xmmcbz"_s, u"可乐"_s}, {u"pyjsm"_s, u"kl"_s}, {u"sl"_s, u"2"_s}, {u"dw"_s, u"瓶"_s},
                {u"yfhdj"_s, u"5"_s}, {u"xsje"_s, u"10"_s}, {u"zkhje"_s, u"10"_s}, {u"zkdj"_s, u"5"_s},
                {u"dl"_s, u"吧台"_s}, {u"xl"_s, u"饮料"_s}}));

    // 2.5 x 3.3333 = 8.33325, half to even; an empty quantity is one.
    const qint64 fruit = added(u"果盘"_s, u"2.5"_s);
    EXPECT_EQ(columnsOf(fruit)[u"xsje"_s], u"8.3332");
    EXPECT_EQ(columnsOf(fruit)[u"xh"_s], u"2");
    EXPECT_EQ(columnsOf(added(u"矿泉水"_s, QString()))[u"sl"_s], u"1");
    // 10 + 8.3332 + 3 for the one water = 21.3332; A02 has no open lines, so its total is an empty
    // Money.
    EXPECT_EQ(openLinesTotal(db(), u"A01"_s), Money::fromString(u"21.3332"));
    EXPECT_EQ(openLinesTotal(db(), u"A02"_s), Money());
}

TEST_P(ConsumptionTest, BadQuantityOrClosedRentalIsRefusedWithAMessage)
{
    struct Case {
        const char *boat;
        const char *quantity;
        QString message;
    };
    // Negative, signed, malformed and too large quantities get the same message; A02 exists but is
    // not open, and Z99 does not exist.
    for (const Case &c : {Case {"A01", "abc", u"消费数量格式不对，应为数字！"_s},
             Case {"A01", "1.2.3", u"消费数量格式不对，应为数字！"_s},
             Case {"A01", "-1", u"消费数量格式不对，应为数字！"_s},
             Case {"A01", "99999999", u"消费数量格式不对，应为数字！"_s},
             Case {"A01", "1000000", u"消费数量格式不对，应为数字！"_s},
             Case {"A01", "+1", u"消费数量格式不对，应为数字！"_s}, Case {"A02", "1", u"请先开台！"_s},
             Case {"Z99", "1", u"请先开台！"_s}}) {
        SCOPED_TRACE(std::string(c.boat) + " " + c.quantity);
        const Result<qint64> r = add(u"可乐"_s, QString::fromUtf8(c.quantity), QString::fromUtf8(c.boat));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message);
    }
    // No case wrote a line.
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb"_s), 0);
}

TEST_P(ConsumptionTest, DeletingRenumbersTheRemainingLines)
{
    const qint64 first = added(u"可乐"_s, u"1"_s);
    const qint64 second = added(u"矿泉水"_s, u"1"_s);
    added(u"烤肋排"_s, u"1"_s);
    added(u"果盘"_s, u"1"_s);
    ASSERT_EQ(numbers(), (QList<int> {1, 2, 3, 4}));

    const auto line = openLine(db(), u"A01"_s, second);
    ASSERT_TRUE(line);
    // The check only asks for confirmation, naming the item; the delete itself is a separate call.
    const Outcome check = checkDeleteLine(db(), u"A01"_s, *line);
    EXPECT_TRUE(check.ok());
    EXPECT_EQ(check.questions.value(0), u"您确定要删除项目名称为：矿泉水的记录吗？");
    EXPECT_TRUE(deleteConsumptionLine(db(), u"A01"_s, second).ok());
    // Numbers close up after each delete: 1, 2, 3, 4 becomes 1, 2, 3 and then 1, 2.
    EXPECT_EQ(numbers(), (QList<int> {1, 2, 3}));
    EXPECT_TRUE(deleteConsumptionLine(db(), u"A01"_s, first).ok());
    EXPECT_EQ(numbers(), (QList<int> {1, 2}));
    QStringList names;
    for (const ConsumptionLine &l : openLines(db(), u"A01"_s))
        names << l.xmmc;
    EXPECT_EQ(names, (QStringList {u"烤肋排"_s, u"果盘"_s}));

    // The next line follows the last number; a delete names the boat as well as the line.
    const qint64 next = added(u"可乐"_s, u"1"_s);
    // The next line follows the last number, 3, and does not reuse a deleted one.
    EXPECT_EQ(columnsOf(next)[u"xh"_s], u"3");
    // A02 is made occupied so the delete passes its open check; the delete reports success but
    // removes nothing, because the line belongs to A01.
    db().exec(u"update ftb set fjzt='占用' where fjh='A02'"_s);
    EXPECT_TRUE(deleteConsumptionLine(db(), u"A02"_s, next).ok());
    EXPECT_EQ(lineCount(), 3);
}

// Another PC staged the boat: every change of its lines is refused and nothing changes.
TEST_P(ConsumptionTest, StagedBoatRefusesEveryChangeFromAnotherPc)
{
    const qint64 cola = added(u"可乐"_s, u"3"_s);
    addPackageItem(u"双人餐"_s, u"矿泉水"_s, u"2"_s, u"2"_s);
    auto pc2 = secondConnection();
    // Staged through a second connection, so the refusals come from the stored staging and not
    // from this connection's state.
    stage(u"A01"_s, *pc2);
    const auto before = columnsOf(cola);
    const QString staged = u"此船已准备结帐了，不能修改消费数据！"_s;

    EXPECT_EQ(add(u"可乐"_s, u"1"_s).text(), staged);
    const auto line = openLine(db(), u"A01"_s, cola);
    ASSERT_TRUE(line);
    EXPECT_EQ(checkDeleteLine(db(), u"A01"_s, *line).text(), staged);
    EXPECT_EQ(deleteConsumptionLine(db(), u"A01"_s, cola).text(), staged);
    EXPECT_EQ(checkReturn(db(), u"A01"_s, cola).text(), staged);
    EXPECT_EQ(performReturn(db(), m_session, {u"A01"_s, cola, u"1"_s, {}}).text(), staged);
    EXPECT_EQ(checkGift(db(), u"A01"_s, cola).text(), staged);
    EXPECT_EQ(performGift(db(), {u"A01"_s, cola, {}}).text(), staged);
    EXPECT_EQ(linesFrozen(db(), u"A01"_s), staged);
    // The package would add lines, so it is refused too.
    EXPECT_EQ(addPackage(db(), m_session, {u"A01"_s, u"双人餐"_s, true}).text(), staged);

    // Only the first cola line exists, and its columns are unchanged.
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(columnsOf(cola), before);
}

// The staging PC holds the boat's lock while this PC adds a line: the add waits
// and is then refused, so no line slips in after the lines were staged.
TEST_P(ConsumptionTest, AddWaitsForAStagingInProgress)
{
    // The transaction locks A01's row with forUpdate and stages the boat without committing yet.
    Transaction staging(db());
    db().selectOne(u"select * from ftb where fjh=:fjh"_s + db().forUpdate(), {{u"fjh"_s, u"A01"_s}});
    stage(u"A01"_s, db());

    // The add runs on a second connection while the staging transaction is open; it waits on the
    // row lock and is then refused.
    const Result<qint64> theirs = secondPcWhileOpen(staging, [this](Tdbhouse &pc2) {
        Session s = m_session;
        s.CurrentUserCode = u"op2"_s;
        SaleItem cola;
        cola.xmmc = u"可乐"_s;
        cola.yhhdj = Money::fromString(u"5");
        return addConsumptionLine(pc2, s, {u"A01"_s, caption(), cola, u"1"_s});
    });
    EXPECT_FALSE(theirs.ok());
    EXPECT_EQ(theirs.text(), u"此船已准备结帐了，不能修改消费数据！");
    // No line from either connection: staging adds none, and the add was refused.
    EXPECT_EQ(lineCount(), 0);
}

QUORVEL_BACKENDS(ConsumptionTest);

} // namespace
