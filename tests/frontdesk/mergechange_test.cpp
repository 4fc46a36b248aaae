/*
 * Tests merging one open rental into another and moving a rental to a free boat, through
 * performMerge and performChange and their checks, checkMerge and checkChange. Rentals come from
 * the fixture's open, which yields a ChosenBoat for the boat and its bill. stage, otherPcTakesOver
 * and otherPcOpens play another desk or PC acting between the choice and the press. snapshot turns
 * every boat row and open line into text, and expectEachRefused compares that text before and
 * after a move that must be refused.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "frontdesk/mergechangefixture.h"
#include "frontdesk/settlement/cashierdesk.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class MergeChangeTest : public MergeChangeFixture {
protected:
    void stage(const QString &boat)
    {
        // Written on the test's own connection with czy 'other', so the boat counts as staged by
        // someone else.
        db().exec(u"insert into zbjzfjb(fjh,fjmc,czy) values(:fjh,:fjh,'other')"_s, {{u"fjh"_s, boat}});
    }
    // A second PC cancels the boat's rental (as if settled), and opens it again when asked.
    void otherPcTakesOver(const QString &boat, bool reopen)
    {
        auto pc2 = secondConnection();
        Session other = m_session;
        other.CurrentUserId = u"002"_s;
        // Cancels through a second connection as user 002, so the rental the test chose is closed
        // under it.
        ASSERT_TRUE(performCancelOpening(*pc2, other, boat, today()).ok());
        if (reopen)
            open(boat, u"9"_s, u"0"_s, 0, pc2.get(), &other);
    }
    void otherPcOpens(const QString &boat)
    {
        auto pc2 = secondConnection();
        Session other = m_session;
        other.CurrentUserId = u"002"_s;
        // Opens the boat with 7 guests and a deposit of 70 from the second PC, so it is taken by
        // the time of the move.
        open(boat, u"7"_s, u"70"_s, 0, pc2.get(), &other);
    }

    // Every boat's rental and every open line, as text to compare.
    QString snapshot()
    {
        QString out;
        for (const Row &r :
            db().select(u"select fjh,fjzt,xhrs,zdlsh,sgdh,fwy,yj,rq,djsj,scsj,jzsj from ftb order by fjh"_s)) {
            for (int i = 0; i < r.count(); ++i)
                out += dbText(r.value(i)) + u'|';
            out += u'\n';
        }
        for (const Row &r :
            db().select(u"select iid,fjh,fjmc,zdlsh,reallsh,sgdh,fwy,rs,xsje from ftxhmxlsb order by iid"_s)) {
            for (int i = 0; i < r.count(); ++i)
                out += dbText(r.value(i)) + u'|';
            out += u'\n';
        }
        return out;
    }
    // Something another PC or desk does between the choice and the press, and the refusal it causes.
    struct Meanwhile {
        const char *name;
        std::function<void()> act;
        QString refusal;
    };
    // For each case: fresh rentals (choose returns source and target), the act,
    // then the move must be refused and leave every boat and line as it was.
    void expectEachRefused(const QList<Meanwhile> &cases,
        const std::function<std::pair<ChosenBoat, ChosenBoat>()> &choose,
        const std::function<Outcome(const ChosenBoat &, const ChosenBoat &)> &move)
    {
        for (const Meanwhile &c : cases) {
            SCOPED_TRACE(c.name);
            // Fresh rentals for each case, so one case's act does not carry into the next.
            reset();
            const auto [source, target] = choose();
            // The act runs after the choice, so the move works from a ChosenBoat that is out of
            // date.
            c.act();
            // The snapshot is taken after the act, so only the move's own writes could show as a
            // difference.
            const QString before = snapshot();
            const Outcome r = move(source, target);
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.text(), c.refusal);
            EXPECT_EQ(snapshot(), before);
        }
    }
    qint64 linesOf(const QString &boat)
    {
        return count(u"select count(*) from ftxhmxlsb where fjh= :fjh"_s, {{u"fjh"_s, boat}});
    }
    Money deposit(const QString &number) { return Money::fromVariant(boat(number).value(u"yj"_s)); }
};

// Boat A02 (3 guests, 2 lines, deposit 50) merged into A01 (5 guests, 4 lines, deposit 100).
TEST_P(MergeChangeTest, MergeMovesTheLinesOntoTheTargetBillAndCarriesTheDeposit)
{
    const ChosenBoat target = open(u"A01"_s, u"5"_s, u"100"_s, 4);
    const ChosenBoat source = open(u"A02"_s, u"3"_s, u"50"_s, 2);
    // The total sold over all lines before the merge; the merge must neither add nor lose any
    // amount.
    const Money total = Money::fromVariant(db().scalar(u"select sum(xsje) from ftxhmxlsb"_s));

    const Outcome r = performMerge(db(), source, target);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.text(), u"合并船成功！");

    // The 4 lines of A01 plus the 2 moved from A02.
    EXPECT_EQ(linesOf(u"A01"_s), 6);
    EXPECT_EQ(linesOf(u"A02"_s), 0);
    // Moved lines take the target's bill number in both reallsh and zdlsh, its sgdh and fwy, and
    // A01's caption.
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A01' and reallsh= :z and zdlsh= :z and sgdh='S-A01' "
                    "and fwy='W-A01' and fjmc='A01 脚踏船'"_s,
                  {{u"z"_s, target.billNumber}}),
        6);
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where rs=3"_s), 2); // the moved ones carry the source's guests
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select sum(xsje) from ftxhmxlsb"_s)), total);

    // xhrs of A01 becomes 3, the source's guest count.
    EXPECT_EQ(dbInt(boat(u"A01"_s).value(u"xhrs"_s)), 3);
    // Deposits add: 100 + 50 = 150.
    EXPECT_EQ(deposit(u"A01"_s), Money::fromString(u"150"));
    EXPECT_EQ(text(u"A01"_s, "zdlsh"), target.billNumber);
    EXPECT_EQ(text(u"A02"_s, "fjzt"), u"空闲");
    EXPECT_EQ(dbInt(boat(u"A02"_s).value(u"xhrs"_s)), 0);
    EXPECT_EQ(deposit(u"A02"_s), Money());
    EXPECT_EQ(text(u"A02"_s, "zdlsh"), QString());
}

TEST_P(MergeChangeTest, MergeIntoARentalWithoutLinesFilesTheLinesUnderItsOwnRow)
{
    const ChosenBoat target = open(u"A01"_s, u"5"_s, u"0"_s, 0);
    const ChosenBoat source = open(u"A02"_s, u"3"_s, u"0"_s, 2);
    ASSERT_TRUE(performMerge(db(), source, target).ok());
    // With no target lines to copy from, sgdh and fwy still come from the target rental.
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A01' and reallsh= :z and zdlsh= :z and sgdh='S-A01' "
                    "and fwy='W-A01'"_s,
                  {{u"z"_s, target.billNumber}}),
        2);
}

TEST_P(MergeChangeTest, MergeRefusesBoatsThatAreStagedOrChangedMeanwhile)
{
    expectEachRefused(
        {
            {"source staged", [&] { stage(u"A02"_s); }, cashiertext::stagedElsewhere()},
            {"target staged", [&] { stage(u"A01"_s); }, cashiertext::stagedElsewhere()},
            {"target settled", [&] { otherPcTakesOver(u"A01"_s, false); }, rentaltext::rentalClosed()},
            {"source settled and opened again", [&] { otherPcTakesOver(u"A02"_s, true); }, rentaltext::rentalClosed()},
        },
        [&] {
            const ChosenBoat target = open(u"A01"_s, u"5"_s, u"100"_s, 2);
            return std::pair(open(u"A02"_s, u"3"_s, u"50"_s, 1), target);
        },
        [&](const ChosenBoat &source, const ChosenBoat &target) { return performMerge(db(), source, target); });
}

TEST_P(MergeChangeTest, MergeAndChangeChecksBeforeTheQuestion)
{
    const ChosenBoat a {u"A01"_s, u"X1"_s, 1};
    const ChosenBoat b {u"A02"_s, u"X2"_s, 1};
    struct Case {
        const char *name;
        MoveChoice choice;
        Outcome::Status merge;
        QString mergeText;
        Outcome::Status change;
        QString changeText;
    };
    using S = Outcome::Status;
    // A missing target is Silent for both checks, and the same boat twice is refused by merge but
    // allowed by change, which asks its question. A missing source is refused by both, and with
    // both boats chosen each check asks its own question.
    const QList<Case> cases {
        {"no target chosen", {u"A02 x"_s, {}, b, {}}, S::Silent, {}, S::Silent, {}},
        {"target gone", {u"A02 x"_s, u"A01 x"_s, b, {}}, S::Silent, {}, S::Silent, {}},
        {"same boat", {u"A01 x"_s, u"A01 x"_s, a, a}, S::Refused, u"两个船号相同不能合并！"_s, S::Done,
            u"您确定要换台吗？"_s},
        {"source gone", {u"A02 x"_s, u"A01 x"_s, {}, a}, S::Refused, u"请您先选择船号！"_s, S::Refused,
            u"请您先选择船号！"_s},
        {"both chosen", {u"A02 x"_s, u"A01 x"_s, b, a}, S::Done, u"您确定要合并船吗？"_s, S::Done,
            u"您确定要换台吗？"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome m = checkMerge(c.choice);
        EXPECT_EQ(m.status, c.merge);
        // For Done the question asked is compared; otherwise the refusal text is.
        EXPECT_EQ(m.status == S::Done ? m.questions.value(0) : m.text(), c.mergeText);
        const Outcome ch = checkChange(c.choice);
        EXPECT_EQ(ch.status, c.change);
        EXPECT_EQ(ch.status == S::Done ? ch.questions.value(0) : ch.text(), c.changeText);
    }
}

// The rental moves whole: its row values, its lines and its deposit; the source is freed.
TEST_P(MergeChangeTest, ChangeMovesTheWholeRentalToTheFreeBoat)
{
    // Run once with 2 lines and once with none; the success message differs between the two.
    for (const int lines : {2, 0}) {
        SCOPED_TRACE(lines);
        reset();
        const ChosenBoat source = open(u"A02"_s, u"3"_s, u"50"_s, lines);
        const Row before = boat(u"A02"_s);
        // A03 is free, so choosing it by its caption gives the move's target.
        const ChosenBoat target = *chooseBoat(db(), u"A03 脚踏船"_s);

        const Outcome r = performChange(db(), source, target);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(r.text(), lines ? u"换船成功！"_s : u"换台成功！"_s);

        const Row moved = boat(u"A03"_s);
        EXPECT_EQ(dbText(moved.value(u"fjzt"_s)), u"占用");
        // These rental columns of A03 must equal those A02 had before the move.
        for (const char *column : {"xhrs", "fwy", "zdlsh", "sgdh", "rq", "djsj", "yj", "scsj", "jzsj"})
            EXPECT_EQ(dbText(moved.value(QLatin1String(column))), dbText(before.value(QLatin1String(column))))
                << column;
        EXPECT_EQ(linesOf(u"A03"_s), lines);
        // Moved lines keep the source's bill number in reallsh and take A03's caption.
        EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjmc='A03 脚踏船' and reallsh= :z"_s,
                      {{u"z"_s, source.billNumber}}),
            lines);
        EXPECT_EQ(linesOf(u"A02"_s), 0);
        EXPECT_EQ(text(u"A02"_s, "fjzt"), u"空闲");
        EXPECT_EQ(deposit(u"A02"_s), Money());
        EXPECT_EQ(text(u"A02"_s, "zdlsh"), QString());
        // The freed source's jzsj is NULL rather than a copied value.
        EXPECT_TRUE(boat(u"A02"_s).value(u"jzsj"_s).isNull());
    }
}

TEST_P(MergeChangeTest, ChangeRefusesBoatsThatAreStagedOrChangedMeanwhile)
{
    expectEachRefused(
        {
            {"source staged", [&] { stage(u"A02"_s); }, cashiertext::stagedElsewhere()},
            {"target staged", [&] { stage(u"A03"_s); }, cashiertext::stagedElsewhere()},
            {"target opened by another PC", [&] { otherPcOpens(u"A03"_s); }, u"此船已占用！"_s},
            {"source settled", [&] { otherPcTakesOver(u"A02"_s, false); }, rentaltext::rentalClosed()},
            {"source settled and opened again", [&] { otherPcTakesOver(u"A02"_s, true); }, rentaltext::rentalClosed()},
        },
        [&] {
            const ChosenBoat source = open(u"A02"_s, u"3"_s, u"50"_s, 2);
            return std::pair(source, *chooseBoat(db(), u"A03 脚踏船"_s));
        },
        [&](const ChosenBoat &source, const ChosenBoat &target) { return performChange(db(), source, target); });
}

TEST_P(MergeChangeTest, AFailedLastWriteLeavesBothBoatsAsTheyWere)
{
    const ChosenBoat target = open(u"A01"_s, u"5"_s, u"100"_s, 2);
    const ChosenBoat source = open(u"A02"_s, u"3"_s, u"50"_s, 1);
    const ChosenBoat free = *chooseBoat(db(), u"A03 脚踏船"_s);
    const QString before = snapshot();

    // Fails the merge's boat update; lines moved earlier in the same merge must come back as well.
    db().failMatching(QRegularExpression(u"^update ftb set fjzt= :fjzt,xhrs"_s));
    const Outcome merge = performMerge(db(), source, target);
    EXPECT_EQ(merge.text(), u"数据操作失败，请核对一下数据，再进行操作！");
    EXPECT_EQ(snapshot(), before);

    // The same for the change, which reports its own failure text instead of the generic one.
    db().failMatching(QRegularExpression(u"^update ftb set fjzt= :fjzt,fwy"_s));
    const Outcome change = performChange(db(), source, free);
    EXPECT_EQ(change.text(), u"换船失败！");
    EXPECT_EQ(snapshot(), before);
}

QUORVEL_BACKENDS(MergeChangeTest);

} // namespace
