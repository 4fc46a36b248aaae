/*
 * Tests returns, gifts and packages on a boat's open consumption lines, on each backend. A return
 * writes a new negative line copying the item's details and leaves the returned line untouched; a
 * gift zeroes the amounts of the line itself and marks its name. checkReturn and checkGift fill
 * the form and refuse the same cases that performReturn and performGift refuse, and the rules case
 * runs sequences of both. A package either replaces all open lines or follows them with numbered
 * lines, and a failing statement leaves the lines unchanged.
 */
#include <gtest/gtest.h>

#include "frontdesk/consumptionfixture.h"
#include "frontdesk/rental/returnsgifts.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ReturnsGiftsTest : public ConsumptionFixture { };

TEST_P(ReturnsGiftsTest, ReturnAddsANegativeLineAndLeavesTheReturnedOne)
{
    // added returns the new line's iid; this line is 3 cola at 5.
    const qint64 cola = added(u"可乐"_s, u"3"_s);
    // A reallsh and a reason on the line let the form show the stored values rather than defaults.
    db().exec(u"update ftxhmxlsb set reallsh='XH-REAL', tdyy='旧原因' where iid=:iid"_s, {{u"iid"_s, cola}});
    const auto before = columnsOf(cola);

    // The form proposes the line's remaining quantity, its price and stored reason, and the item's
    // category, class, unit and pinyin.
    const Result<ReturnForm> check = checkReturn(db(), u"A01"_s, cola);
    ASSERT_TRUE(check.ok()) << check.text().toStdString();
    ASSERT_TRUE(check.ok());
    const ReturnForm &f = check.value;
    EXPECT_EQ(f.itemName, u"可乐");
    EXPECT_EQ(f.priceText, u"5");
    EXPECT_EQ(f.quantity, u"3");
    EXPECT_EQ(f.reason, u"旧原因");
    EXPECT_EQ(f.reallsh, u"XH-REAL");
    EXPECT_EQ(f.category, u"吧台");
    EXPECT_EQ(f.itemClass, u"饮料");
    EXPECT_EQ(f.unit, u"瓶");
    EXPECT_EQ(f.pinyin, u"kl");
    EXPECT_EQ(f.price, Money::fromString(u"5"));

    // Ten minutes later, so the return line's djsj differs from the original line's.
    Clock::set(now().addSecs(600));
    const Outcome r = performReturn(db(), m_session, {u"A01"_s, cola, u"2"_s, u"坏了"_s});
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.text(), u"退单成功！");
    const QList<ConsumptionLine> lines = openLines(db(), u"A01"_s);
    ASSERT_EQ(lines.size(), 2);
    // The return line is numbered 2 and copies the item and reallsh; sl is -2 and both amounts are
    // -2 × 5 = -10, the name gets 退单 appended and the reason goes into bz.
    EXPECT_EQ(columnsOf(lines[1].iid),
        merged(merged(unwritten(), rental()),
            {{u"xh"_s, u"2"_s}, {u"fjmc"_s, u"一号船"_s}, {u"reallsh"_s, u"XH-REAL"_s}, {u"xmmc"_s, u"可乐"_s},
                {u"xmmcbz"_s, u"可乐(退单)"_s}, {u"pyjsm"_s, u"kl"_s}, {u"sl"_s, u"-2"_s}, {u"dw"_s, u"瓶"_s},
                {u"yfhdj"_s, u"5"_s}, {u"xsje"_s, u"-10"_s}, {u"zkhje"_s, u"-10"_s}, {u"zkdj"_s, u"5"_s},
                {u"dl"_s, u"吧台"_s}, {u"xl"_s, u"饮料"_s}, {u"bz"_s, u"坏了"_s},
                {u"djsj"_s, u"2026-07-14 10:40:00"_s}}));
    EXPECT_FALSE(lines[1].isCharged()); // shown red
    EXPECT_EQ(columnsOf(cola), before);
    // 3 × 5 − 2 × 5 leaves a total of 5.
    EXPECT_EQ(openLinesTotal(db(), u"A01"_s), Money::fromString(u"5"));
    // The rest of the line is what is proposed next time.
    EXPECT_EQ(checkReturn(db(), u"A01"_s, cola).value.quantity, u"1");
}

TEST_P(ReturnsGiftsTest, GiftMakesTheLineFreeAndItsReturnCostsNothing)
{
    // This cola at 5 stays charged, so the total stays 5 through the gift and its return.
    added(u"可乐"_s, u"1"_s);
    const qint64 water = added(u"矿泉水"_s, u"2"_s);
    const auto before = columnsOf(water);

    const Result<GiftForm> check = checkGift(db(), u"A01"_s, water);
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.value.itemName, u"矿泉水");
    EXPECT_EQ(check.value.priceText, u"3");
    EXPECT_EQ(check.value.quantity, u"2");
    const Outcome r = performGift(db(), {u"A01"_s, water, u"生日"_s});
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.text(), u"赠送成功！");
    // Only the reason, the marked name and the two amounts change on the given line.
    EXPECT_EQ(columnsOf(water),
        merged(before,
            {{u"tdyy"_s, u"生日"_s}, {u"xmmcbz"_s, u"矿泉水(赠送)"_s}, {u"xsje"_s, u"0"_s}, {u"zkhje"_s, u"0"_s}}));
    EXPECT_FALSE(openLine(db(), u"A01"_s, water)->isCharged());
    EXPECT_EQ(openLinesTotal(db(), u"A01"_s), Money::fromString(u"5"));

    // Given back, a free line refunds nothing.
    const Result<ReturnForm> back = checkReturn(db(), u"A01"_s, water);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value.priceText, u"0");
    ASSERT_TRUE(performReturn(db(), m_session, {u"A01"_s, water, u"2"_s, {}}).ok());
    const auto ret = columnsOf(openLines(db(), u"A01"_s).last().iid);
    EXPECT_EQ(ret[u"xmmcbz"_s], u"矿泉水(退单)");
    EXPECT_EQ(ret[u"sl"_s], u"-2");
    EXPECT_EQ(ret[u"yfhdj"_s], u"0");
    EXPECT_EQ(ret[u"xsje"_s], u"0");
    EXPECT_EQ(ret[u"zkhje"_s], u"0");
    EXPECT_EQ(openLinesTotal(db(), u"A01"_s), Money::fromString(u"5"));
}

// Line A: 可乐 3 at 5; with twoLines also line B: 可乐 2 at 5. "R" is the last return line.
TEST_P(ReturnsGiftsTest, ReturnAndGiftRules)
{
    enum class Op { Return, Gift, CheckReturn, CheckGift };
    // line names A, B or R; quantity is only used by returns.
    struct Step {
        Op op;
        char line;
        const char *quantity = "";
    };
    // ok and message are what the last step must give; every earlier step has to succeed.
    struct Case {
        const char *name;
        bool twoLines;
        QList<Step> steps;
        bool ok;
        QString message;
    };
    const QString returned = u"项目名称为：可乐已经退单了！"_s;
    const QString given = u"项目名称为：可乐已经赠送了！"_s;
    // For example 'again beyond the rest': returning 2 of 3 leaves 1, so a second return of 2 is
    // refused with the limit 1. In 'two lines, more than both', all 5 cola are returned, so A
    // counts as returned.
    const QList<Case> cases {
        {"part of a line", false, {{Op::Return, 'A', "2"}}, true, u"退单成功！"_s},
        {"a fraction", false, {{Op::Return, 'A', "2.5"}}, true, u"退单成功！"_s},
        {"the whole line", false, {{Op::Return, 'A', "3"}}, true, u"退单成功！"_s},
        {"beyond the line", false, {{Op::Return, 'A', "4"}}, false, u"退单数量不能大于3！"_s},
        {"again beyond the rest", false, {{Op::Return, 'A', "2"}, {Op::Return, 'A', "2"}}, false,
            u"退单数量不能大于1！"_s},
        {"nothing left", false, {{Op::Return, 'A', "2"}, {Op::Return, 'A', "1"}, {Op::CheckReturn, 'A'}}, false,
            returned},
        {"nothing left, written", false, {{Op::Return, 'A', "3"}, {Op::Return, 'A', "1"}}, false, returned},
        {"a return line", false, {{Op::Return, 'A', "1"}, {Op::CheckReturn, 'R'}}, false, returned},
        {"a return line, written", false, {{Op::Return, 'A', "1"}, {Op::Return, 'R', "1"}}, false, returned},
        {"empty quantity", false, {{Op::Return, 'A', ""}}, false, u"退单数量不能为空！"_s},
        {"zero", false, {{Op::Return, 'A', "0"}}, false, u"退单数量格式不对，应为大于0的数字！"_s},
        {"not a number", false, {{Op::Return, 'A', "2x"}}, false, u"退单数量格式不对，应为大于0的数字！"_s},
        {"free line", false, {{Op::Gift, 'A'}, {Op::Return, 'A', "3"}}, true, u"退单成功！"_s},
        {"free line beyond the rest", false, {{Op::Gift, 'A'}, {Op::Return, 'A', "2"}, {Op::Return, 'A', "2"}}, false,
            u"退单数量不能大于1！"_s},
        {"gift", false, {{Op::Gift, 'A'}}, true, u"赠送成功！"_s},
        {"gift twice", false, {{Op::Gift, 'A'}, {Op::CheckGift, 'A'}}, false, given},
        {"gift twice, written", false, {{Op::Gift, 'A'}, {Op::Gift, 'A'}}, false, given},
        {"gift a return line", false, {{Op::Return, 'A', "1"}, {Op::CheckGift, 'R'}}, false, returned},
        {"gift a return line, written", false, {{Op::Return, 'A', "1"}, {Op::Gift, 'R'}}, false, returned},
        {"gift a partly returned line", false, {{Op::Return, 'A', "1"}, {Op::Gift, 'A'}}, false, returned},
        // Returns carry no link to their line: they count against the item at that price.
        {"two lines returned", true, {{Op::Return, 'A', "3"}, {Op::Return, 'B', "2"}}, true, u"退单成功！"_s},
        {"two lines, all returned", true, {{Op::Return, 'A', "3"}, {Op::Return, 'B', "2"}, {Op::CheckReturn, 'B'}},
            false, returned},
        {"two lines, more than both", true, {{Op::Return, 'A', "3"}, {Op::Return, 'B', "2"}, {Op::Return, 'A', "1"}},
            false, returned},
        {"gift the line not returned", true, {{Op::Return, 'A', "3"}, {Op::Gift, 'B'}}, true, u"赠送成功！"_s},
        {"gift the line returned", true, {{Op::Return, 'A', "3"}, {Op::Gift, 'A'}}, false, returned},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from no lines, so returns of an earlier case cannot count against this
        // one.
        db().exec(u"delete from ftxhmxlsb"_s);
        const qint64 a = added(u"可乐"_s, u"3"_s);
        // b stays 0 when the case has a single line.
        const qint64 b = c.twoLines ? added(u"可乐"_s, u"2"_s) : 0;
        for (qsizetype i = 0; i < c.steps.size(); ++i) {
            const Step &s = c.steps[i];
            qint64 iid = s.line == 'A' ? a : s.line == 'B' ? b : 0;
            // R takes the last return line in the open lines' order.
            if (s.line == 'R') {
                for (const ConsumptionLine &l : openLines(db(), u"A01"_s))
                    if (l.isReturn())
                        iid = l.iid;
            }
            bool ok = false;
            QString message;
            switch (s.op) {
            case Op::Return: {
                const Outcome r = performReturn(db(), m_session, {u"A01"_s, iid, QString::fromUtf8(s.quantity), {}});
                ok = r.ok();
                message = r.text();
                break;
            }
            case Op::Gift: {
                const Outcome r = performGift(db(), {u"A01"_s, iid, {}});
                ok = r.ok();
                message = r.text();
                break;
            }
            case Op::CheckReturn: {
                const Result<ReturnForm> r = checkReturn(db(), u"A01"_s, iid);
                ok = r.ok();
                message = r.text();
                break;
            }
            case Op::CheckGift: {
                const Result<GiftForm> r = checkGift(db(), u"A01"_s, iid);
                ok = r.ok();
                message = r.text();
                break;
            }
            }
            // An ASSERT failure here ends the whole test, not just this case.
            if (i + 1 < c.steps.size()) {
                ASSERT_TRUE(ok) << "step " << i << ": " << message.toStdString();
            } else {
                EXPECT_EQ(ok, c.ok);
                EXPECT_EQ(message, c.message);
            }
        }
    }
}

TEST_P(ReturnsGiftsTest, PackageReplacesOrFollowsTheLines)
{
    // 双人餐 holds 2 cola at 4.5 and 1 rib at 30, 9 + 30 = 39 in all.
    addPackageItem(u"双人餐"_s, u"可乐"_s, u"2"_s, u"4.5"_s);
    addPackageItem(u"双人餐"_s, u"烤肋排"_s, u"1"_s, u"30"_s);
    // A package with no items.
    seed::package(db(), {.tcmc = u"空套餐"_s});
    EXPECT_EQ(packageNames(db()), (QStringList {u"双人餐"_s, u"空套餐"_s}));

    // The boat now has three lines: cola, its return and the given water.
    const qint64 cola = added(u"可乐"_s, u"3"_s);
    ASSERT_TRUE(performReturn(db(), m_session, {u"A01"_s, cola, u"1"_s, {}}).ok());
    ASSERT_TRUE(performGift(db(), {u"A01"_s, added(u"矿泉水"_s, u"1"_s), {}}).ok());

    // An empty package name is refused and the three lines stay.
    EXPECT_EQ(addPackage(db(), m_session, {u"A01"_s, QString(), true}).text(), u"请先选择套餐！");
    EXPECT_EQ(lineCount(), 3);

    // Overwriting removes every earlier line, returns and free lines included.
    ASSERT_TRUE(addPackage(db(), m_session, {u"A01"_s, u"双人餐"_s, true}).ok());
    QList<ConsumptionLine> lines = openLines(db(), u"A01"_s);
    ASSERT_EQ(lines.size(), 2);
    // Package lines take the package price and leave zkdj null, unlike the return line above.
    EXPECT_EQ(columnsOf(lines[0].iid),
        merged(merged(unwritten(), rental()),
            {{u"xh"_s, u"1"_s}, {u"fjmc"_s, u"一号船"_s}, {u"reallsh"_s, bill()}, {u"xmmc"_s, u"可乐"_s},
                {u"xmmcbz"_s, u"可乐"_s}, {u"pyjsm"_s, u"kl"_s}, {u"sl"_s, u"2"_s}, {u"dw"_s, u"瓶"_s},
                {u"yfhdj"_s, u"4.5"_s}, {u"xsje"_s, u"9"_s}, {u"zkhje"_s, u"9"_s}, {u"zkdj"_s, u"<null>"_s},
                {u"dl"_s, u"吧台"_s}, {u"xl"_s, u"饮料"_s}}));
    EXPECT_EQ(lines[1].xmmc, u"烤肋排");
    EXPECT_EQ(lines[1].xh, 2);
    EXPECT_EQ(openLinesNetTotal(db(), u"A01"_s), Money::fromString(u"39"));

    // Appending keeps them and numbers on.
    ASSERT_TRUE(addPackage(db(), m_session, {u"A01"_s, u"双人餐"_s, false}).ok());
    EXPECT_EQ(numbers(), (QList<int> {1, 2, 3, 4}));
    EXPECT_EQ(openLinesNetTotal(db(), u"A01"_s), Money::fromString(u"78"));

    // A package without items still clears the boat when overwriting.
    ASSERT_TRUE(addPackage(db(), m_session, {u"A01"_s, u"空套餐"_s, true}).ok());
    EXPECT_EQ(lineCount(), 0);
}

TEST_P(ReturnsGiftsTest, PackageIsAllOrNothing)
{
    addPackageItem(u"双人餐"_s, u"可乐"_s, u"2"_s, u"4.5"_s);
    addPackageItem(u"双人餐"_s, u"烤肋排"_s, u"1"_s, u"30"_s);
    // The boat starts with one water line, which every failed attempt must leave exactly as it
    // was.
    const qint64 water = added(u"矿泉水"_s, u"1"_s);
    const auto before = columnsOf(water);

    // Whichever statement fails, the boat keeps its lines as they were.
    int failures = 0;
    // Fails statement n of the overwrite for each n in turn until an attempt runs through; each
    // failure must leave the one water line unchanged.
    for (int n = 1; n < 50; ++n) {
        SCOPED_TRACE(n);
        db().failStatement(n);
        try {
            addPackage(db(), m_session, {u"A01"_s, u"双人餐"_s, true});
        } catch (const DbError &) {
            ++failures;
            EXPECT_EQ(lineCount(), 1);
            EXPECT_EQ(columnsOf(water), before);
            continue;
        }
        // The first n that lets the package finish ends the loop, and the failure is cleared so it
        // does not reach later statements.
        db().clearFailure();
        break;
    }
    EXPECT_GE(failures, 6); // lock, staged test, delete, items, and both lines
    // The completed overwrite leaves just the package's two lines.
    EXPECT_EQ(lineCount(), 2);
}

QUORVEL_BACKENDS(ReturnsGiftsTest);

} // namespace
