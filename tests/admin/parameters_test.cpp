/*
 * Tests the Parameters service, which edits the pick lists and saves the printing, phone,
 * commission, deposit, password, meal-period and hour settings. Each test builds a Parameters over
 * the fixture's database and passes in typed text. It then checks the returned Result's texts,
 * questions, value and ok flag. Finally it reads back what was stored, either with a direct SQL
 * scalar or by reloading the ini file through savedSettings. Refused input is expected to leave
 * the table, the in-memory TGlobal and the session exactly as they were.
 */
#include "admin/admintest.h"
#include "admin/parameters.h"
#include "core/installdefaults.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Fixture over SettingsTest, which supplies db(), m_settings, m_session and iniPath(); the helpers
// read a one-value query either as text or as a plain Money string.
class ParametersTest : public SettingsTest {
protected:
    // The settings as the next start of the program reads them.
    std::unique_ptr<TGlobal> savedSettings() const { return std::make_unique<TGlobal>(iniPath()); }
    QString text(const QString &sql) { return dbText(db().scalar(sql)); }
    // Goes through Money so the comparison sees Money's plain text, e.g. a stored 5.50 reads back
    // as "5.5".
    QString number(const QString &sql) { return Money::fromVariant(db().scalar(sql)).toPlainString(); }
};

TEST_P(ParametersTest, PickListsRefuseEmptyAndDuplicateEntries)
{
    // One row per pick list: its table and the three messages expected; the Departments row shows
    // that the empty-on-save and empty-on-delete messages may differ.
    const struct {
        PickList list;
        const char *table;
        const char *emptyOnSave;
        const char *emptyOnDelete;
        const char *duplicate;
    } cases[] = {
        {PickList::Units, "dwb", "数量单位不能为空！", "数量单位不能为空！", "数量单位重复！"},
        {PickList::Posts, "gwmcb", "岗位不能为空！", "岗位不能为空！", "记录重复！"},
        {PickList::Departments, "bmmcb", "部门不能为空！", "部门名称不能为空！", "记录重复！"},
        {PickList::Classes, "xlb", "小类不能为空！", "小类不能为空！", "小类重复！"},
    };
    Parameters params(db());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        // Seeded entries are captured first so the order checks below are relative to whatever the
        // list already held.
        const QStringList before = params.entries(c.list);
        EXPECT_EQ(params.addEntry(c.list, u"  "_s).texts, QStringList {QString::fromUtf8(c.emptyOnSave)});
        // The padded value is saved trimmed, which is why the later plain "乙" counts as a
        // duplicate.
        EXPECT_EQ(params.addEntry(c.list, u" 乙 "_s).texts, QStringList {u"数据保存成功！"_s});
        EXPECT_TRUE(params.addEntry(c.list, u"甲"_s).ok());
        const Result<QString> again = params.addEntry(c.list, u"乙"_s);
        EXPECT_FALSE(again.ok());
        EXPECT_EQ(again.texts, QStringList {QString::fromUtf8(c.duplicate)});
        // New entries follow the existing ones in the order they were added, not sorted.
        EXPECT_EQ(params.entries(c.list), (before + QStringList {u"乙"_s, u"甲"_s})); // entry order, trimmed

        // checkRemoveEntry only validates and asks: an empty name gives a text, a real name gives
        // a confirmation in questions, and removeEntry does the deletion.
        EXPECT_EQ(params.checkRemoveEntry(c.list, u""_s).texts, QStringList {QString::fromUtf8(c.emptyOnDelete)});
        EXPECT_EQ(params.checkRemoveEntry(c.list, u"乙"_s).questions, QStringList {u"您确定要删除此条记录吗？"_s});
        EXPECT_TRUE(params.removeEntry(c.list, u"乙"_s).ok());
        EXPECT_EQ(params.entries(c.list), (before + QStringList {u"甲"_s}));
    }
}

TEST_P(ParametersTest, DeletingAUnitLeavesItemsThatUseIt)
{
    // The item row in sfxmb uses the unit through its dw column, and it must survive the unit's
    // removal from the pick list.
    seed::item(db(), {.xmmc = u"可乐"_s, .xh = 1, .dw = u"瓶"_s});
    Parameters params(db());
    params.addEntry(PickList::Units, u"瓶"_s);
    params.removeEntry(PickList::Units, u"瓶"_s);
    EXPECT_TRUE(params.entries(PickList::Units).isEmpty());
    EXPECT_EQ(text(u"select dw from sfxmb"_s), u"瓶");
}

TEST_P(ParametersTest, PrintInfoNeedsNameAndRemarkAndDefaultsTheMargin)
{
    Parameters params(db());
    // Margin 7 is preset so the refusal can be seen to leave it alone.
    m_settings->strleft = u"7"_s;
    const Result<QString> refused = params.savePrintInfo(u"湖心游船"_s, u""_s, u"3"_s, *m_settings);
    EXPECT_EQ(refused.texts, QStringList {u"信息录入不全！"_s});
    EXPECT_EQ(m_settings->strleft, u"7"); // the margin is not taken either
    EXPECT_EQ(text(u"select gsmc from dycsb"_s), u"");
    // A margin of "3a" is not a number and is refused as a format error.
    EXPECT_EQ(
        params.savePrintInfo(u"湖心游船"_s, u"x"_s, u"3a"_s, *m_settings).texts, QStringList {u"数据格式不对！"_s});

    // An empty margin is accepted and defaults to "1"; that value is returned in r.value and
    // written to the ini file.
    const Result<QString> r = params.savePrintInfo(u"湖心游船"_s, u"欢迎再来"_s, u""_s, *m_settings);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.texts, QStringList {u"数据保存成功！"_s});
    EXPECT_EQ(r.value, u"1");
    EXPECT_EQ(text(u"select gsmc from dycsb"_s), u"湖心游船");
    EXPECT_EQ(text(u"select dz from dycsb"_s), u"欢迎再来");
    EXPECT_EQ(savedSettings()->strleft, u"1");
}

TEST_P(ParametersTest, PhoneAndPlaceGoToTheTableAndTheIniFile)
{
    Parameters params(db());
    // The third argument must be one of the two yes/no words; anything else is a format error.
    EXPECT_EQ(
        params.savePhoneAndPlace(u"1"_s, u"2"_s, u"也许"_s, *m_settings).texts, QStringList {u"数据格式不对！"_s});
    const Result<QString> r = params.savePhoneAndPlace(u"0571-8888"_s, u"北门码头"_s, u"否"_s, *m_settings);
    // The first text reports the table save and the second reports the ini save, matching the
    // failure case below.
    EXPECT_EQ(r.texts, (QStringList {u"保存成功！"_s, u"数据保存成功！"_s}));
    EXPECT_EQ(text(u"select qzdh from dycsb"_s), u"0571-8888");
    EXPECT_EQ(text(u"select spdz from dycsb"_s), u"北门码头");
    EXPECT_EQ(text(u"select posdy from dycsb"_s), u"否");
    EXPECT_EQ(savedSettings()->strhelptell, u"0571-8888");
    EXPECT_EQ(savedSettings()->strcpdz, u"北门码头");
}

TEST_P(ParametersTest, AnIniFileThatCannotBeWrittenIsReported)
{
    // The path lies in a folder that does not exist, so writing the ini fails while the table save
    // still succeeds.
    TGlobal unwritable(m_dir.filePath(u"missing/q.ini"_s));
    Parameters params(db());
    const Result<QString> r = params.savePhoneAndPlace(u"110"_s, u"码头"_s, u"是"_s, unwritable);
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(r.texts.size(), 2);
    EXPECT_EQ(r.texts[0], u"保存成功！");
    // The second text only starts with the failure message, because the rest of it varies.
    EXPECT_TRUE(r.texts[1].startsWith(u"无法保存设置文件"));
    EXPECT_FALSE(params.savePrintInfo(u"a"_s, u"b"_s, u"2"_s, unwritable).ok());
    EXPECT_FALSE(params.saveOvertimeAmount(u"2"_s, u"10"_s, unwritable).ok());
}

TEST_P(ParametersTest, CommissionRateIsStoredButTheSessionKeepsItsRate)
{
    Parameters params(db());
    // Session rate 3 differs from anything saved, so the last check can tell that the session was
    // not updated.
    m_session.CommissionRate = 3;
    const struct {
        const char *typed;
        const char *message;
    } refusals[]
        = {{"", "提成率不能为空！"}, {"abc", "数据格式不对！"}, {"1.2.3", "数据格式不对！"}, {"-5", "数据格式不对！"}};
    for (const auto &c : refusals)
        EXPECT_EQ(
            params.saveCommissionRate(QString::fromUtf8(c.typed)).texts, QStringList {QString::fromUtf8(c.message)})
            << c.typed;
    // None of the refusals reached the table, which still holds 0.
    EXPECT_EQ(number(u"select tcbl from dycsb"_s), u"0");

    // "5.50" is stored and returned normalised as "5.5".
    const Result<QString> r = params.saveCommissionRate(u"5.50"_s);
    EXPECT_EQ(r.texts, QStringList {u"保存成功！"_s});
    EXPECT_EQ(r.value, u"5.5");
    EXPECT_EQ(number(u"select tcbl from dycsb"_s), u"5.5");
    EXPECT_EQ(m_session.CommissionRate, 3);
}

TEST_P(ParametersTest, TheDepositFlagTakesEffectAtOnce)
{
    Parameters params(db());
    EXPECT_EQ(params.saveDepositFlag(u""_s, m_session).texts, QStringList {u"不能为空！"_s});
    EXPECT_EQ(params.saveDepositFlag(u"好"_s, m_session).texts, QStringList {u"数据格式不对！"_s});
    // Refusals leave the session at its starting value.
    EXPECT_EQ(m_session.DepositStartsTiming, u"是");

    // A valid flag updates the session, the sfqy column of x_szb and what load() reports, all at
    // once.
    EXPECT_EQ(params.saveDepositFlag(u"否"_s, m_session).texts, QStringList {u"设置成功！"_s});
    EXPECT_EQ(m_session.DepositStartsTiming, u"否");
    EXPECT_EQ(text(u"select sfqy from x_szb"_s), u"否");
    EXPECT_EQ(params.load().depositStartsTiming, u"否");
}

TEST_P(ParametersTest, SavesWithoutTheirRowReportAFailure)
{
    // With the settings rows deleted, every save has nothing to update and must report failure
    // instead of adding a row.
    db().exec(u"delete from dycsb"_s);
    db().exec(u"delete from x_szb"_s);
    db().exec(u"delete from xsb"_s);
    db().exec(u"delete from test3"_s);
    Parameters params(db());
    m_settings->strleft = u"7"_s;
    const QStringList failed {u"数据保存失败！"_s};
    EXPECT_EQ(params.savePrintInfo(u"a"_s, u"b"_s, u"2"_s, *m_settings).texts, failed);
    EXPECT_EQ(params.savePhoneAndPlace(u"1"_s, u"2"_s, u"是"_s, *m_settings).texts, failed);
    EXPECT_EQ(params.saveCommissionRate(u"5"_s).texts, failed);
    EXPECT_EQ(params.saveDepositFlag(u"否"_s, m_session).texts, failed);
    EXPECT_EQ(params.saveHourRounding(u"40"_s, u"20"_s).texts, failed);
    EXPECT_EQ(params.saveDiscountPassword(u"1"_s).texts, failed);
    EXPECT_EQ(params.saveMealPeriod(u"早餐"_s, u"7:00"_s, u"9:00"_s).texts, failed);
    // Nothing else moved.
    EXPECT_EQ(m_session.DepositStartsTiming, u"是");
    EXPECT_EQ(m_settings->strleft, u"7");
    EXPECT_TRUE(m_settings->strhelptell.isEmpty());
}

TEST_P(ParametersTest, TheDiscountPasswordIsSeededOnceAndStoredHashed)
{
    db().exec(u"delete from test3"_s);
    Parameters params(db());
    // Calling load twice checks that it seeds the password row only when none exists, leaving
    // exactly one row.
    params.load();
    params.load();
    ASSERT_EQ(dbInt(db().scalar(u"select count(*) from test3"_s)), 1);
    // The seeded value is a hash of the install default, checked through verifyPassword rather
    // than by comparing text.
    EXPECT_TRUE(verifyPassword(InstallDefaults::current().defaultPassword, text(u"select ygbh from test3"_s)));

    EXPECT_EQ(params.saveDiscountPassword(u""_s).texts, QStringList {u"密码不能为空！"_s});
    EXPECT_EQ(params.saveDiscountPassword(u"4321"_s).texts, QStringList {u"密码设置成功！"_s});
    const QString stored = text(u"select ygbh from test3"_s);
    // The new password is stored hashed, never as the typed text.
    EXPECT_NE(stored, u"4321");
    EXPECT_TRUE(verifyPassword(u"4321"_s, stored));
}

TEST_P(ParametersTest, HiddenGroupsCheckTheirInput)
{
    Parameters params(db());
    EXPECT_EQ(params.saveMealPeriod(u""_s, u"11:00"_s, u"13:00"_s).texts, QStringList {u"餐次不能为空！"_s});
    // An hour of 25 and a blank time are both refused.
    EXPECT_EQ(params.saveMealPeriod(u"晚餐"_s, u"25:00"_s, u"13:00"_s).texts, QStringList {u"时间格式不对！"_s});
    EXPECT_EQ(params.saveMealPeriod(u"晚餐"_s, u"17:30"_s, u" :  "_s).texts, QStringList {u"时间格式不对！"_s});
    EXPECT_EQ(params.saveMealPeriod(u"晚餐"_s, u"7:30"_s, u"20:45"_s).texts, QStringList {u"餐次保存成功！"_s});
    // A time saved as "7:30" reads back zero-padded.
    EXPECT_EQ(params.mealTimes(u"晚餐"_s), (QStringList {u"07:30"_s, u"20:45"_s}));

    // checkHourBox is static, so the hour box can be checked without a Parameters or a database.
    EXPECT_EQ(Parameters::checkHourBox(u"4x"_s).texts, QStringList {u"数据格式不对！"_s});
    EXPECT_EQ(params.saveHourRounding(u""_s, u"20"_s).texts, QStringList {u"数据格式不对！"_s});
    EXPECT_EQ(params.saveHourRounding(u"40"_s, u"20.5"_s).texts, QStringList {u"数据保存成功！"_s});
    // The second value is kept as typed, fraction included, and comes back through load() as
    // under.
    EXPECT_EQ(params.load().under, u"20.5");

    EXPECT_EQ(params.saveOvertimeAmount(u""_s, u"10"_s, *m_settings).texts, QStringList {u"金额不能为空！"_s});
    EXPECT_EQ(params.saveOvertimeAmount(u"1..2"_s, u"10"_s, *m_settings).texts, QStringList {u"金额格式不对！"_s});
    const Result<QString> r = params.saveOvertimeAmount(u"2"_s, u"10"_s, *m_settings);
    EXPECT_TRUE(r.ok());
    // A successful overtime save reports no text at all, unlike the other saves.
    EXPECT_TRUE(r.texts.isEmpty());
    EXPECT_EQ(savedSettings()->strcg30, u"2");
    EXPECT_EQ(savedSettings()->strzdsj, u"10");
}

} // namespace

// Instantiates every test of the suite once per database backend.
QUORVEL_BACKENDS(ParametersTest);
