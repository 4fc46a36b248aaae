/*
 * Tests RightsService, which keeps each operator's rows in yhqxb using the menu catalogs fcd (main
 * functions) and scd (their items). The fixture seeds both catalogs, four operators and some rows
 * written directly. The tests cover catalog order, cascading and repeated grants, trimmed and
 * case-folded codes, refusals, and all-or-nothing behaviour. That behaviour is checked by failing
 * each statement in turn with db().failStatement. It is also checked by two connections granting
 * the same rights while the first transaction is still open.
 */
#include <atomic>
#include <functional>
#include <thread>

#include <QThread>

#include "admin/admintest.h"
#include "admin/rights.h"
#include "admin/texts.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Two catalog menus with two items each (stored out of menu order), the
// built-in operator, two others, and an operator whose code really is "K".
class RightsTest : public AppTest {
protected:
    void prepare() override
    {
        // Clears operators and both catalogs so every test starts from exactly the seeded rows.
        clearOperators(db());
        for (const char *table : {"scd", "fcd"})
            db().exec(u"delete from "_s + QLatin1String(table));
        for (const auto &[dm, name, id] :
            {std::tuple {u"admin"_s, u"admin"_s, u"001"_s}, std::tuple {u"007"_s, u"张三"_s, u"003"_s},
                std::tuple {u"008"_s, u"李四"_s, u"004"_s}, std::tuple {u"K"_s, u"康"_s, u"005"_s}})
            seed::operatorRow(db(), {.dm = dm, .loginuser = name, .userid = id});
        db().exec(u"insert into fcd(ownerename, ownercname) values('N51', '系统维护'), ('m_jcsjgl', '基础数据管理')"_s);
        db().exec(u"insert into scd(ownerename, funcename, funccname) values('N51', 's_sqgl', '操作授权管理'), "
                  "('N51', 's_czygl', '操作记帐员管理'), ('m_jcsjgl', 's_ctsz', '船号设置'), "
                  "('m_jcsjgl', 'N5', '节假日收费设置')"_s);
        // The direct grants name an item that no catalog holds, so the tests can check it is left
        // alone or replaced.
        grantDirect(u"008"_s, u"s_ktgl"_s);
        grantDirect(u"K"_s, u"s_ktgl"_s);
    }

    // Writes a yhqxb row directly through seed, bypassing the service and its catalog checks.
    void grantDirect(const QString &who, const QString &item) { seed::right(db(), who, item); }

    // "name=caption" of an operator's rows, in the order the window lists them.
    QStringList rightsOf(const QString &code)
    {
        QStringList out;
        // Keeps the order in which rights() returns rows, so the tests also check the listing
        // order.
        for (const RightRow &r : RightsService(db()).rights(code))
            out << r.funcename + u'=' + r.funccname;
        return out;
    }

    // Snapshot of the whole rights table, sorted, used to prove that a refusal or a failed grant
    // changed nothing.
    QStringList everyRow()
    {
        QStringList out;
        for (const Row &r : db().select(u"select loginuser, funcename from yhqxb order by loginuser, funcename"_s))
            out << dbText(r.value(0)) + u'/' + dbText(r.value(1));
        return out;
    }
};

// The first three entries are the m_jcsjgl menu and its items, the last three are N51 and its
// items; tests slice it with mid(0,3) and mid(3).
const QStringList kEverything = {u"m_jcsjgl=基础数据管理"_s, u"N5=节假日收费设置"_s, u"s_ctsz=船号设置"_s,
    u"N51=系统维护"_s, u"s_czygl=操作记帐员管理"_s, u"s_sqgl=操作授权管理"_s};

TEST_P(RightsTest, CatalogsFollowTheMenu)
{
    RightsService rights(db());
    QStringList mains;
    for (const MainFunction &f : rights.mainFunctions())
        mains << f.ownerename + u'=' + f.ownercname;
    EXPECT_EQ(mains, (QStringList {u"m_jcsjgl=基础数据管理"_s, u"N51=系统维护"_s}));
    QStringList subs;
    for (const SubFunction &s : rights.subFunctions(u"N51"_s))
        subs << s.funcename;
    // The N51 items come back as s_czygl, s_sqgl even though they were inserted the other way
    // round.
    EXPECT_EQ(subs, (QStringList {u"s_czygl"_s, u"s_sqgl"_s}));
    EXPECT_EQ(rights.operatorCodes(), (QStringList {u"007"_s, u"008"_s, u"K"_s, u"admin"_s}));
}

TEST_P(RightsTest, OperatorNameIsTheExactCodes)
{
    // Code "0071" starts with "007", so the lookup must match the whole code and not a prefix.
    seed::operatorRow(db(), {.dm = u"0071"_s, .loginuser = u"王五"_s, .userid = u"006"_s});
    RightsService rights(db());
    EXPECT_EQ(rights.operatorName(u"007"_s), u"张三");
    EXPECT_EQ(rights.operatorName(u"0071"_s), u"王五");
}

TEST_P(RightsTest, GrantingAMainFunctionGrantsItsItemsOnce)
{
    RightsService rights(db());
    for (int round = 0; round < 2; ++round)
        ASSERT_TRUE(rights.grantMain(u"007"_s, u"m_jcsjgl"_s).ok());
    EXPECT_EQ(rightsOf(u"007"_s), kEverything.mid(0, 3));
}

TEST_P(RightsTest, GrantingAnItemGrantsItsMainFunction)
{
    RightsService rights(db());
    ASSERT_TRUE(rights.grantSub(u"007"_s, u"N51"_s, u"s_sqgl"_s).ok());
    ASSERT_TRUE(rights.grantSub(u"007"_s, u"N51"_s, u"s_sqgl"_s).ok());
    // An item of another menu is not granted through this one.
    ASSERT_TRUE(rights.grantSub(u"007"_s, u"N51"_s, u"s_ctsz"_s).ok());
    EXPECT_EQ(rightsOf(u"007"_s), (QStringList {u"N51=系统维护"_s, u"s_sqgl=操作授权管理"_s}));

    // Revoking the main function leaves its item.
    ASSERT_TRUE(rights.revoke(u"007"_s, u"N51"_s).ok());
    EXPECT_EQ(rightsOf(u"007"_s), (QStringList {u"s_sqgl=操作授权管理"_s}));
}

TEST_P(RightsTest, GrantAllGivesExactlyTheCatalogsToThatOperator)
{
    RightsService rights(db());
    // A stale row for an item no catalog holds must be removed by grantAll.
    grantDirect(u"007"_s, u"s_obsolete"_s);
    // The padded code is trimmed before use.
    ASSERT_TRUE(rights.grantAll(u" 007 "_s).ok());
    EXPECT_EQ(rightsOf(u"007"_s), kEverything);
    // Nobody else's rows move, not even those of an operator coded "K".
    EXPECT_EQ(rightsOf(u"K"_s), QStringList {u"s_ktgl=s_ktgl"_s});
    EXPECT_EQ(rightsOf(u"008"_s), QStringList {u"s_ktgl=s_ktgl"_s});
    // Granting to the built-in operator is allowed.
    ASSERT_TRUE(rights.grantAll(u"admin"_s).ok());
    EXPECT_EQ(rightsOf(u"admin"_s), kEverything);
}

TEST_P(RightsTest, GrantsAreAllOrNothing)
{
    RightsService rights(db());
    // Pre-existing N51 and s_ktgl rows make grantAll delete rows and grantMain skip an existing
    // row, so both paths are exercised.
    grantDirect(u"007"_s, u"N51"_s);
    grantDirect(u"007"_s, u"s_ktgl"_s);
    const QStringList before = everyRow();
    const std::function<Outcome()> grants[] = {
        [&] { return rights.grantAll(u"007"_s); },
        [&] { return rights.grantMain(u"007"_s, u"N51"_s); },
    };
    for (const auto &grant : grants) {
        // Fail each statement in turn until the grant runs through.
        bool succeeded = false;
        // Fails statement 1, then 2, and so on; each failing attempt must throw DbError and roll
        // back fully, until one run finishes. If a grant ever needs 60 statements or more,
        // succeeded stays false.
        for (int nth = 1; nth < 60 && !succeeded; ++nth) {
            SCOPED_TRACE(nth);
            db().failStatement(nth);
            try {
                succeeded = grant().ok();
            } catch (const DbError &) {
                EXPECT_EQ(everyRow(), before);
            }
            db().clearFailure();
        }
        EXPECT_TRUE(succeeded);
        EXPECT_NE(everyRow(), before);
        // Restores the starting rows so the next grant begins from the same state.
        rights.revokeAll(u"007"_s);
        grantDirect(u"007"_s, u"N51"_s);
        grantDirect(u"007"_s, u"s_ktgl"_s);
    }
}

// The second PC's grant waits for the first one's rows and then finds them there: it must
// neither fail on the pair's key nor leave a pair twice.
TEST_P(RightsTest, TwoPcsGrantingTheSameRightsBothSucceed)
{
    // The first grant runs inside an open transaction; secondPcWhileOpen runs the other
    // connection's grant while it is open and returns that outcome.
    Transaction first(db());
    ASSERT_TRUE(RightsService(db()).grantMain(u"007"_s, u"N51"_s).ok());

    const Outcome theirs
        = secondPcWhileOpen(first, [](Tdbhouse &pc2) { return RightsService(pc2).grantMain(u"007"_s, u"N51"_s); });
    EXPECT_TRUE(theirs.ok());
    // N51 and its two items appear once each, with no duplicates left by the second connection.
    EXPECT_EQ(rightsOf(u"007"_s), kEverything.mid(3));
}

TEST_P(RightsTest, RevokeAll)
{
    RightsService rights(db());
    ASSERT_TRUE(rights.grantAll(u"007"_s).ok());
    const Outcome r = rights.revokeAll(u"007"_s);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.text(), u"用户权限删除成功！");
    EXPECT_TRUE(rightsOf(u"007"_s).isEmpty());
    // Operator 008's one row survives the revoke.
    EXPECT_EQ(rightsOf(u"008"_s).size(), 1);
}

TEST_P(RightsTest, Refusals)
{
    RightsService rights(db());
    ASSERT_TRUE(rights.grantAll(u"admin"_s).ok());
    const QStringList before = everyRow();
    const QString noCode = u"代号不能为空！"_s;
    const QString superUser = u"超级用户不能修改!"_s;
    // Blank or whitespace codes, the built-in operator in any case or padding, and an unknown main
    // function are each refused with their own text.
    const QList<std::pair<std::function<Outcome()>, QString>> cases = {
        {[&] { return rights.grantMain(u" "_s, u"N51"_s); }, noCode},
        {[&] { return rights.grantSub(QString(), u"N51"_s, u"s_sqgl"_s); }, noCode},
        {[&] { return rights.grantAll(QString()); }, noCode},
        {[&] { return rights.revoke(QString(), u"N51"_s); }, noCode},
        {[&] { return rights.revokeAll(u"  "_s); }, noCode},
        {[&] { return rights.revoke(u"admin"_s, u"N51"_s); }, superUser},
        {[&] { return rights.revoke(u" ADMIN "_s, u"N51"_s); }, superUser},
        {[&] { return rights.revokeAll(u"admin"_s); }, superUser},
        {[&] { return rights.grantMain(u"007"_s, u"m_unknown"_s); }, righttext::noLevel()},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Outcome r = cases[i].first();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), cases[i].second);
    }
    // None of the refusals touched the table.
    EXPECT_EQ(everyRow(), before);
}

QUORVEL_BACKENDS(RightsTest);

} // namespace
