/*
 * Exercises LoginService against a seeded operator "007" under a fixed clock. The tests cover a
 * successful login filling the session, settings and login log, and refusals that leave the
 * session untouched. They also check that a login attempt prepares the day by seeding a discount
 * password once and mirroring boat types into the item table. The remaining tests cover database
 * failures after the look-up, two connections logging in together, the built-in operator, session
 * parameters and the mapping from granted rights to enabled commands.
 */
#include <QRegularExpression>

#include "admin/admintest.h"
#include "admin/login.h"
#include "core/clock.h"
#include "core/commandcatalogue.h"
#include "core/installdefaults.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class LoginTest : public SettingsTest {
protected:
    void prepare() override
    {
        // A fixed clock makes the log's text "09:15:07" and puts midnight of 10 December in its
        // day column.
        Clock::set(QDateTime(QDate(2026, 12, 10), QTime(9, 15, 7)));
        seed::operatorRow(db(), {.dm = u"007"_s, .loginuser = u"张三"_s, .userid = u"003"_s, .password = u"1234"_s});
        seed::right(db(), u"007"_s, u"s_ktgl"_s, u"开台管理"_s);
    }
    void TearDown() override
    {
        Clock::reset();
        SettingsTest::TearDown();
    }
    // Counts the login log rows, one per successful login whose log insert went through.
    qint64 logRows() { return dbInt(db().scalar(QStringLiteral("select count(*) from yhczrz"))); }
};

TEST_P(LoginTest, SuccessTakesTheOperatorAndLogsTheLogin)
{
    LoginService login(m_session, *m_settings);
    const LoginAttempt r = login.attempt(db(), QStringLiteral("007"), QStringLiteral("1234"), false);
    EXPECT_EQ(r.result, LoginAttempt::Result::Success);
    EXPECT_TRUE(r.endsDialog);
    EXPECT_EQ(m_session.CurrentOperatorName, u"张三");
    EXPECT_EQ(m_session.CurrentUserCode, u"007");
    EXPECT_EQ(m_session.CurrentUserId, u"003");
    EXPECT_EQ(r.grantedRights, QStringList {QStringLiteral("s_ktgl")});
    // The settings remember the code that was typed, so it can be offered at the next start.
    EXPECT_EQ(m_settings->strjczy, u"007");
    // This call passes false as the last argument and the flag reads "否"; the calls below that
    // pass true see "是".
    EXPECT_EQ(m_settings->strsfjr, u"否");
    const auto log = db().selectOne(QStringLiteral("select yhmc, sbsj, xbsj, drq from yhczrz"));
    ASSERT_TRUE(log);
    EXPECT_EQ(dbText(log->value(QStringLiteral("yhmc"))), u"张三");
    EXPECT_EQ(dbText(log->value(QStringLiteral("sbsj"))), u"登录时间：09:15:07");
    EXPECT_EQ(dbDateTime(log->value(QStringLiteral("drq"))), QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
}

TEST_P(LoginTest, RefusalsLeaveNobodyBehindAndTheThirdEndsTheDialog)
{
    LoginService login(m_session, *m_settings);
    struct Case {
        const char *code;
        const char *password;
        LoginAttempt::Result result;
        const char *message;
        bool ends;
    };
    // The letters case does not count as a failure, so the failures counted are 9999, nobody and
    // 12340, and the third of these ends the dialog.
    const Case cases[] = {
        {"007", "12a4", LoginAttempt::Result::NotNumeric, "密码必须为数字值", false}, // does not count
        {"007", "9999", LoginAttempt::Result::WrongPassword, "口令错误!,请核对后重新输入！", false},
        {"nobody", "1", LoginAttempt::Result::UnknownCode, "用户或密码输入不对！", false},
        {"007", "12340", LoginAttempt::Result::WrongPassword, "口令错误!,请核对后重新输入！", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code + std::string(" ") + c.password);
        const LoginAttempt r = login.attempt(db(), QString::fromUtf8(c.code), QString::fromUtf8(c.password), true);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.endsDialog, c.ends);
        // Every refusal leaves the session at the values it held before any attempt.
        EXPECT_EQ(m_session.CurrentOperatorName, u"kwd");
        EXPECT_TRUE(m_session.CurrentUserCode.isEmpty());
        EXPECT_EQ(m_session.CurrentUserId, u"001");
        EXPECT_FALSE(m_session.LoginSucceeded);
    }
    EXPECT_EQ(login.failures(), 3);
    // Refused attempts write no log row.
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(m_settings->strsfjr, u"是");
}

TEST_P(LoginTest, TheCodeIsTakenWithoutTheBlanksTypedAroundIt)
{
    struct Case {
        const char *typed;
        LoginAttempt::Result result;
    };
    // Only the blanks around the code are removed: "0 07" keeps its inner blank, matches no
    // operator and counts as one failure.
    for (const Case &c : {Case {"007 ", LoginAttempt::Result::Success}, Case {" 007", LoginAttempt::Result::Success},
             Case {"\t007  ", LoginAttempt::Result::Success}, Case {"0 07", LoginAttempt::Result::UnknownCode}}) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_TRUE(LoginService::checkFilled(typed, QStringLiteral("1234")).isEmpty());
        // A fresh session and service for each case keep the failure count from carrying over
        // between cases.
        Session session;
        LoginService login(session, *m_settings);
        const LoginAttempt r = login.attempt(db(), typed, QStringLiteral("1234"), false);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(login.failures(), c.result == LoginAttempt::Result::Success ? 0 : 1);
        EXPECT_EQ(
            session.CurrentUserCode, c.result == LoginAttempt::Result::Success ? QStringLiteral("007") : QString());
        // The trimmed code is remembered even when it matched no operator.
        EXPECT_EQ(m_settings->strjczy, typed.trimmed()); // offered again as it is stored
    }
    EXPECT_EQ(LoginService::checkFilled(QStringLiteral("  "), QStringLiteral("1234")), u"请输和用户名和密码");
    // The three successful cases each wrote one log row.
    EXPECT_EQ(logRows(), 3);
}

TEST_P(LoginTest, SeedsTheDiscountPasswordOnceAndMirrorsBoatTypes)
{
    // Emptying test3 makes this login seed the discount password.
    db().exec(QStringLiteral("delete from test3"));
    seed::boatType(db(), {.ftlx = u"脚踏船"_s, .dj = u"30"_s, .pyjsm = u"JTC"_s});
    seed::boatType(db(), {.ftlx = u"电瓶船"_s, .dj = u"50"_s, .pyjsm = u"DPC"_s});
    // An item already named like the second boat type, with sequence number 7.
    seed::item(db(), {.xmmc = u"电瓶船"_s, .xh = 7, .price = u"99"_s});
    LoginService login(m_session, *m_settings);
    login.attempt(db(), QStringLiteral("007"), QStringLiteral("1"), false); // refused, still prepares the day
    login.attempt(db(), QStringLiteral("007"), QStringLiteral("1234"), false);

    const Rows discount = db().select(QStringLiteral("select ygbh from test3"));
    // Two attempts still leave one row, so the password is seeded only once.
    ASSERT_EQ(discount.size(), 1);
    EXPECT_TRUE(verifyPassword(InstallDefaults::current().defaultPassword, dbText(discount[0].value(0))));

    const auto item = db().selectOne(QStringLiteral("select cbdj, yhhdj, sfcykc, sfcyjf, sfcyyf, pyjsm, xh, dl, xl, dw "
                                                    "from sfxmb where xmmc = '脚踏船'"));
    ASSERT_TRUE(item);
    EXPECT_EQ(Money::fromVariant(item->value(QStringLiteral("yhhdj"))).toPlainString(), u"30");
    // The new item takes the number after the highest existing one: 7 + 1 = 8.
    EXPECT_EQ(dbInt(item->value(QStringLiteral("xh"))), 8);
    EXPECT_EQ(dbText(item->value(QStringLiteral("xl"))), u"计时费用");
    EXPECT_EQ(dbText(item->value(QStringLiteral("dl"))), u"其它");
    EXPECT_EQ(dbText(item->value(QStringLiteral("dw"))), u"小时");
    EXPECT_EQ(dbText(item->value(QStringLiteral("pyjsm"))), u"JTC");
    // The existing item of the same name is left as it was.
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("select yhhdj from sfxmb where xmmc = '电瓶船'")))
                  .toPlainString(),
        u"99");
    // The existing "电瓶船" item plus the mirrored "脚踏船" make two rows.
    EXPECT_EQ(dbInt(db().scalar(QStringLiteral("select count(*) from sfxmb"))), 2);
}

// The statements after the look-up may fail; the look-up's outcome must not be lost with them.
TEST_P(LoginTest, AFailedPreparationLeavesTheOutcomeStanding)
{
    LoginService login(m_session, *m_settings);
    login.attempt(db(), QStringLiteral("007"), QStringLiteral("1"), false);
    login.attempt(db(), QStringLiteral("007"), QStringLiteral("2"), false);
    // From here every statement matching "into test3" throws, so the third attempt's preparation
    // fails.
    db().failMatching(QRegularExpression(QStringLiteral("into test3")));
    const LoginAttempt third = login.attempt(db(), QStringLiteral("007"), QStringLiteral("3"), false);
    EXPECT_EQ(third.result, LoginAttempt::Result::WrongPassword);
    EXPECT_TRUE(third.endsDialog);
    // The refusal text comes first, and the error follows on the next line.
    EXPECT_TRUE(third.message.startsWith(QStringLiteral("口令错误!,请核对后重新输入！\n")))
        << third.message.toStdString();

    // A new service starts its failure count at zero; this time the log insert is made to fail.
    LoginService next(m_session, *m_settings);
    db().failMatching(QRegularExpression(QStringLiteral("into yhczrz")));
    const LoginAttempt ok = next.attempt(db(), QStringLiteral("007"), QStringLiteral("1234"), true);
    EXPECT_EQ(ok.result, LoginAttempt::Result::Success);
    EXPECT_TRUE(ok.endsDialog);
    EXPECT_FALSE(ok.message.isEmpty()); // the database error, shown to the operator
    EXPECT_EQ(ok.grantedRights, QStringList {QStringLiteral("s_ktgl")});
    // The operator is logged in although the log row was never written.
    EXPECT_TRUE(m_session.LoginSucceeded);
    EXPECT_EQ(m_session.CurrentUserCode, u"007");
    EXPECT_EQ(m_settings->strsfjr, u"是");
    EXPECT_EQ(logRows(), 0);
}

TEST_P(LoginTest, TwoPcsLoggingInAtOnceSeedNothingTwice)
{
    db().exec(QStringLiteral("delete from test3"));
    seed::boatType(db(), {.ftlx = u"脚踏船"_s, .dj = u"30"_s, .pyjsm = u"JTC"_s});
    // A second connection to the same database stands in for another PC.
    auto other = secondConnection();
    Session otherSession;
    LoginService first(m_session, *m_settings);
    LoginService second(otherSession, *m_settings);
    first.attempt(db(), QStringLiteral("007"), QStringLiteral("1234"), false);
    second.attempt(*other, QStringLiteral("007"), QStringLiteral("1234"), false);
    // Both logins ran the preparation, yet each seeded row exists once.
    EXPECT_EQ(dbInt(db().scalar(QStringLiteral("select count(*) from test3"))), 1);
    EXPECT_EQ(dbInt(db().scalar(QStringLiteral("select count(*) from sfxmb where xmmc = '脚踏船'"))), 1);
    // The single-row guard refuses a second row outright.
    EXPECT_THROW(db().exec(QStringLiteral("insert into test3(ygbh) values('x')")), DbError);
}

TEST_P(LoginTest, TheBuiltInOperatorLogsInWithEveryRight)
{
    LoginService login(m_session, *m_settings);
    const LoginAttempt r
        = login.attempt(db(), QStringLiteral("admin"), InstallDefaults::current().adminPassword, false);
    ASSERT_EQ(r.result, LoginAttempt::Result::Success);
    const QSet<QString> enabled = enabledCommands(r.grantedRights);
    // Every entry in the command catalogue must be enabled for him.
    for (const CommandEntry &e : commandCatalogue())
        EXPECT_TRUE(enabled.contains(e.name)) << e.name.toStdString();
}

TEST_P(LoginTest, ParametersLoadIntoTheSession)
{
    // tcbl feeds CommissionRate, posdy feeds HandheldPrintFlag, and x_szb.sfqy feeds
    // DepositStartsTiming.
    db().exec(QStringLiteral("update dycsb set tcbl = 5, posdy = '否'"));
    db().exec(QStringLiteral("update x_szb set sfqy = '否'"));
    loadSessionParameters(db(), m_session);
    EXPECT_EQ(m_session.CommissionRate, 5.0);
    EXPECT_EQ(m_session.HandheldPrintFlag, u"否");
    EXPECT_EQ(m_session.DepositStartsTiming, u"否");
}

// Runs every LoginTest on each database backend.
QUORVEL_BACKENDS(LoginTest);

// enabledCommands works from its argument alone, so an empty grant list after a full one drops
// s_ktgl again.
TEST(Rights, DenyByDefaultBetweenTwoLogins)
{
    const QSet<QString> first = enabledCommands({QStringLiteral("s_ktgl"), QStringLiteral("s_qtcy")});
    EXPECT_TRUE(first.contains(QStringLiteral("s_ktgl")));
    // Some commands, such as m_jcsjgl and N51, stay enabled whatever is granted.
    EXPECT_TRUE(first.contains(QStringLiteral("m_jcsjgl"))); // top-level menus stay enabled
    // N5 is in the start set but is still absent when it is not granted.
    EXPECT_FALSE(first.contains(QStringLiteral("N5"))); // enabled at start, not granted
    const QSet<QString> second = enabledCommands({});
    EXPECT_FALSE(second.contains(QStringLiteral("s_ktgl")));
    EXPECT_TRUE(second.contains(QStringLiteral("N51")));
    EXPECT_TRUE(commandsEnabledAtStart().contains(QStringLiteral("s_ydcx")));
    EXPECT_FALSE(commandsEnabledAtStart().contains(QStringLiteral("s_ktgl")));
}

} // namespace
