/*
 * Exercises Tariffs, which keeps one time tariff per boat type and holiday flag in x_csb. The
 * first tariff of a type also creates the type in ftlxb and a mirror charge item of the same name
 * in sfxmb, both priced at the tariff's base price. The tests trace what ComputeTimeFee charges
 * from the stored tariffs, how change reprices the type and resets its mirror, and when remove may
 * delete the type. They also check that a failing insert leaves x_csb and ftlxb empty. The last
 * test covers the holiday switch kept in an ini file through TGlobal.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "frontdesk/rental/timefee.h"
#include "masterdata/masterdatatest.h"
#include "masterdata/tariffs.h"
#include "masterdata/texts.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// The fields go in the order flag, type, jbsj, jbjg, cgsj, cgjg, waitsj. The defaults describe a
// 60-minute base at 50, a 30-minute overtime unit at 20 and 10 minutes of grace.
TariffInput tariff(const QString &flag, const QString &type, const QString &jbsj = u"60"_s,
    const QString &jbjg = u"50"_s, const QString &cgsj = u"30"_s, const QString &cgjg = u"20"_s,
    const QString &waitsj = u"10"_s)
{
    return {flag, type, jbsj, jbjg, cgsj, cgjg, waitsj};
}

class TariffsTest : public MasterDataTest {
protected:
    // Reads the sfxmb item that has the same name as a type, that is, its mirror.
    std::optional<Row> mirror(const QString &name)
    {
        return db().selectOne(u"select dl, xl, cbdj, yhhdj from sfxmb where xmmc = :n"_s, {{u"n"_s, name}});
    }
    // Looks up a tariff's iid by type and flag, which remove needs.
    qint64 iidOf(const QString &type, const QString &flag)
    {
        return dbInt(
            db().scalar(u"select iid from x_csb where clx = :c and sfjr = :f"_s, {{u"c"_s, type}, {u"f"_s, flag}}));
    }
};

TEST_P(TariffsTest, ANewTypeComesWithItsTariffAndTheTimeFeeReadsIt)
{
    Tariffs tariffs(db());
    // The type name is stored trimmed. A successful add returns an Outcome with no text, unlike
    // change.
    const Outcome r = tariffs.add(tariff(u"否"_s, u" 双人船 "_s));
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_TRUE(r.text().isEmpty());

    const auto t = boatType(u"双人船"_s);
    ASSERT_TRUE(t);
    // The new type takes the tariff's base price jbjg as dj, and its initials stay empty.
    EXPECT_EQ(Money::fromVariant(t->value(u"dj"_s)), Money::fromString(u"50"));
    EXPECT_EQ(dbText(t->value(u"pyjsm"_s)), QString());
    const auto item = mirror(u"双人船"_s);
    ASSERT_TRUE(item);
    EXPECT_EQ(dbText(item->value(u"xl"_s)), u"计时费用");
    EXPECT_EQ(Money::fromVariant(item->value(u"yhhdj"_s)), Money::fromString(u"50"));

    const QDateTime start(QDate(2024, 5, 1), QTime(10, 0));
    // 30 minutes fall inside the 60-minute base, so only the base price of 50 is charged.
    const TimeFee within = ComputeTimeFee(db(), start, start.addSecs(30 * 60), u"双人船"_s, u"否"_s);
    ASSERT_TRUE(within.applicable);
    EXPECT_EQ(within.fee, Money::fromString(u"50"));
    // 95 minutes, less the 60-minute base and 10 minutes of grace, leaves 25. Even this part of a
    // 30-minute unit is charged as a whole unit, giving 50 + 20.
    const TimeFee over = ComputeTimeFee(db(), start, start.addSecs(95 * 60), u"双人船"_s, u"否"_s);
    EXPECT_EQ(over.fee, Money::fromString(u"70")); // 25 minutes past base and grace: one unit
    // No holiday tariff exists yet, so the result carries no tariff.
    EXPECT_FALSE(ComputeTimeFee(db(), start, start.addSecs(60), u"双人船"_s, u"是"_s).tariff);

    // The holiday tariff of the same type adds no second type and leaves its price.
    ASSERT_TRUE(tariffs.add(tariff(u"是"_s, u"双人船"_s, u"60"_s, u"80"_s)).ok());
    EXPECT_EQ(count(u"select count(*) from ftlxb"_s), 1);
    EXPECT_EQ(Money::fromVariant(boatType(u"双人船"_s)->value(u"dj"_s)), Money::fromString(u"50"));
    // One minute on the holiday tariff charges its own base price of 80, while the type's dj stays
    // at the ordinary 50.
    EXPECT_EQ(ComputeTimeFee(db(), start, start.addSecs(60), u"双人船"_s, u"是"_s).fee, Money::fromString(u"80"));
}

TEST_P(TariffsTest, OneTariffPerTypeAndFlag)
{
    Tariffs tariffs(db());
    ASSERT_TRUE(tariffs.add(tariff(u"是"_s, u"双人船"_s)).ok());
    // The same type and flag with other numbers is refused before anything is written, so dj keeps
    // the first tariff's 50.
    const Outcome again = tariffs.add(tariff(u"是"_s, u"双人船"_s, u"30"_s, u"99"_s));
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.text(), tarifftext::duplicate());
    EXPECT_EQ(count(u"select count(*) from x_csb"_s), 1);
    EXPECT_EQ(Money::fromVariant(boatType(u"双人船"_s)->value(u"dj"_s)), Money::fromString(u"50"));
}

TEST_P(TariffsTest, RefusesMissingAndBadInput)
{
    Tariffs tariffs(db());
    // Each case empties or spoils one field while all fields before it stay valid, following the
    // order in which the checks report. A flag other than the two answers is refused, and so is
    // the negative price -5, which is reported as not a number.
    const struct {
        TariffInput input;
        QString message;
    } cases[] = {
        {tariff({}, u"双人船"_s), u"是否节假日不能为空！"_s},
        {tariff(u"是"_s, u" "_s), u"船类型不能为空！"_s},
        {tariff(u"是"_s, u"双人船"_s, {}), u"基本时间不能为空！"_s},
        {tariff(u"是"_s, u"双人船"_s, u"60"_s, {}), u"基本价格不能为空！"_s},
        {tariff(u"是"_s, u"双人船"_s, u"60"_s, u"50"_s, {}), u"超过时间不能为空！"_s},
        {tariff(u"是"_s, u"双人船"_s, u"60"_s, u"50"_s, u"30"_s, {}), u"超过价格不能为空！"_s},
        {tariff(u"是"_s, u"双人船"_s, u"60"_s, u"50"_s, u"30"_s, u"20"_s, {}), u"等待时间不能为空！"_s},
        {tariff(u"节日"_s, u"双人船"_s), tarifftext::badHoliday()},
        {tariff(u"是"_s, u"双人船"_s, u"1.2.3"_s), u"基本时间必须为数字！"_s},
        {tariff(u"是"_s, u"双人船"_s, u"60"_s, u"-5"_s), u"基本价格必须为数字！"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tariffs.add(c.input).text(), c.message);
        if (!c.input.cgsj.isEmpty()) { // the change dialog takes an empty overtime unit as 1
            EXPECT_EQ(tariffs.change(c.input).text(), c.message);
        }
    }
    // None of the refusals, whether through add or change, wrote a tariff or a type.
    EXPECT_EQ(count(u"select count(*) from x_csb"_s) + count(u"select count(*) from ftlxb"_s), 0);
}

TEST_P(TariffsTest, AChangeRepricesTheTypeAndResetsItsMirror)
{
    Tariffs tariffs(db());
    ASSERT_TRUE(tariffs.add(tariff(u"否"_s, u"双人船"_s)).ok());
    ASSERT_TRUE(tariffs.add(tariff(u"是"_s, u"双人船"_s)).ok());
    // Edits the mirror by hand, so that the change below can be seen resetting dl and cbdj.
    db().exec(u"update sfxmb set dl = '饮料', cbdj = 1 where xmmc = '双人船'"_s);

    // The change dialog takes fractions, and an empty overtime unit means 1 minute.
    const Outcome r = tariffs.change(tariff(u"是"_s, u"双人船"_s, u"30.5"_s, u"88"_s, {}, u"15"_s, u"5"_s));
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    // Unlike add, a successful change reports a message.
    EXPECT_EQ(r.text(), u"修改成功！");
    const auto row = db().selectOne(u"select * from x_csb where clx = '双人船' and sfjr = '是'"_s);
    EXPECT_EQ(Money::fromVariant(row->value(u"jbsj"_s)), Money::fromString(u"30.5"));
    EXPECT_EQ(Money::fromVariant(row->value(u"cgsj"_s)), Money::fromString(u"1"));
    EXPECT_EQ(Money::fromVariant(row->value(u"waitsj"_s)), Money::fromString(u"5"));
    // Changing the holiday tariff reprices the type as well: dj now follows that tariff's new base
    // price of 88.
    EXPECT_EQ(Money::fromVariant(boatType(u"双人船"_s)->value(u"dj"_s)), Money::fromString(u"88"));
    const auto item = mirror(u"双人船"_s);
    // The mirror goes back to dl 其它, with both prices set to 88, undoing the hand edit above.
    EXPECT_EQ(dbText(item->value(u"dl"_s)), u"其它");
    EXPECT_EQ(Money::fromVariant(item->value(u"cbdj"_s)), Money::fromString(u"88"));
    EXPECT_EQ(Money::fromVariant(item->value(u"yhhdj"_s)), Money::fromString(u"88"));
    // The ordinary-day tariff is untouched.
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select jbjg from x_csb where sfjr = '否'"_s)), Money::fromString(u"50"));

    // The row shown in the list round-trips into the change dialog.
    const QList<TableRow> listed = tariffs.query({u"双人船"_s, u"是"_s});
    ASSERT_EQ(listed.size(), 1);
    // inputOf turns a listed row back into the text fields the change dialog shows, with 30.5 and
    // 1 exactly as stored.
    const TariffInput shown = Tariffs::inputOf(listed.first());
    EXPECT_EQ(shown.jbsj, u"30.5");
    EXPECT_EQ(shown.jbjg, u"88");
    EXPECT_EQ(shown.cgsj, u"1");

    db().exec(u"delete from x_csb where sfjr = '是'"_s); // another PC deleted it
    // Once the row is gone, the change is refused and leaves the type's price at 88.
    EXPECT_FALSE(tariffs.change(tariff(u"是"_s, u"双人船"_s)).ok());
    EXPECT_EQ(Money::fromVariant(boatType(u"双人船"_s)->value(u"dj"_s)), Money::fromString(u"88"));
}

TEST_P(TariffsTest, DeletingTheLastTariffOfAnUnusedTypeDeletesTheType)
{
    Tariffs tariffs(db());
    for (const auto &t : {tariff(u"否"_s, u"双人船"_s), tariff(u"是"_s, u"双人船"_s), tariff(u"否"_s, u"快艇"_s)})
        ASSERT_TRUE(tariffs.add(t).ok());
    // A boat of type 快艇 keeps that type in ftlxb after its last tariff is removed.
    seed::boat(db(), {.fjh = u"K1"_s, .fjmc = u"K1 快艇"_s, .fjzt = u"空闲"_s, .ftlx = u"快艇"_s});

    // The holiday tariff of 双人船 remains, so the type is kept.
    ASSERT_TRUE(tariffs.remove(iidOf(u"双人船"_s, u"否"_s)).ok());
    EXPECT_TRUE(boatType(u"双人船"_s)) << "the holiday tariff still uses it";
    ASSERT_TRUE(tariffs.remove(iidOf(u"双人船"_s, u"是"_s)).ok());
    // Once the last tariff is gone and no boat uses the type, the type is deleted, but its sfxmb
    // item stays.
    EXPECT_FALSE(boatType(u"双人船"_s));
    EXPECT_TRUE(mirror(u"双人船"_s)) << "the mirror item outlives the type";

    ASSERT_TRUE(tariffs.remove(iidOf(u"快艇"_s, u"否"_s)).ok());
    EXPECT_TRUE(boatType(u"快艇"_s)) << "a boat still uses it";
    EXPECT_TRUE(mirror(u"快艇"_s));
    EXPECT_EQ(count(u"select count(*) from x_csb"_s), 0);
}

// The type comes back through a new tariff and takes its old mirror item at the new base price.
TEST_P(TariffsTest, ATypeCreatedAgainTakesBackItsMirrorItem)
{
    Tariffs tariffs(db());
    ASSERT_TRUE(tariffs.add(tariff(u"否"_s, u"双人船"_s)).ok());
    // The hand-set dl and Ygtc are there to show that adding the type again resets them.
    db().exec(u"update sfxmb set dl = '饮料', Ygtc = 2 where xmmc = '双人船'"_s);
    ASSERT_TRUE(tariffs.remove(iidOf(u"双人船"_s, u"否"_s)).ok());
    ASSERT_FALSE(boatType(u"双人船"_s));

    // Adding again with a new base price of 65 reuses the old sfxmb item instead of creating a
    // second one, and the add reports no text.
    const Outcome again = tariffs.add(tariff(u"否"_s, u"双人船"_s, u"60"_s, u"65"_s));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.text(), QString());
    EXPECT_EQ(Money::fromVariant(boatType(u"双人船"_s)->value(u"dj"_s)), Money::fromString(u"65"));
    EXPECT_EQ(count(u"select count(*) from sfxmb where xmmc = '双人船'"_s), 1);
    const auto item = mirror(u"双人船"_s);
    EXPECT_EQ(dbText(item->value(u"dl"_s)), u"其它");
    EXPECT_EQ(Money::fromVariant(item->value(u"cbdj"_s)), Money::fromString(u"65"));
    EXPECT_EQ(Money::fromVariant(item->value(u"yhhdj"_s)), Money::fromString(u"65"));
    // Ygtc is back to 0 from the hand-set 2.
    EXPECT_EQ(count(u"select count(*) from sfxmb where xmmc = '双人船' and Ygtc = 0"_s), 1);

    // An ordinary item of the name is still no mirror: the type comes without one.
    seed::item(db(), {.xmmc = u"快艇"_s, .dl = u"吧台"_s, .xl = u"饮料"_s, .dw = u"瓶"_s, .price = u"5"_s});
    // An existing item of the same name whose xl is 饮料 is not treated as a mirror. It blocks the
    // new type, and it keeps its own class.
    EXPECT_EQ(tariffs.add(tariff(u"否"_s, u"快艇"_s)).text(), u"项目名称相同！");
    EXPECT_EQ(dbText(db().scalar(u"select xl from sfxmb where xmmc = '快艇'"_s)), u"饮料");
}

TEST_P(TariffsTest, AFailedAddLeavesNothing)
{
    Tariffs tariffs(db());
    db().failMatching(QRegularExpression(u"insert into sfxmb"_s));
    // The forced sfxmb failure comes out of add as a DbError. The counts below show that the add
    // left no tariff and no type behind.
    EXPECT_THROW(tariffs.add(tariff(u"否"_s, u"双人船"_s)), DbError);
    db().clearFailure();
    EXPECT_EQ(count(u"select count(*) from x_csb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from ftlxb"_s), 0);
}

TEST_P(TariffsTest, QueryByTypePrefixAndFlag)
{
    Tariffs tariffs(db());
    for (const auto &t : {tariff(u"是"_s, u"Duo船"_s), tariff(u"否"_s, u"Duo船"_s), tariff(u"否"_s, u"快艇"_s)})
        ASSERT_TRUE(tariffs.add(t).ok());
    // Joins type and flag for each listed row, so contents and order can be compared in one check.
    auto listed = [&](const TariffFilter &f) {
        QStringList out;
        for (const TableRow &r : tariffs.query(f))
            out << r.text(u"clx"_s) + r.text(u"sfjr"_s);
        return out;
    };
    // Duo船否 is listed before Duo船是 although it was added second, so query does not keep insertion
    // order.
    EXPECT_EQ(listed({}), (QStringList {u"Duo船否"_s, u"Duo船是"_s, u"快艇否"_s}));
    EXPECT_EQ(listed({{}, u"否"_s}), (QStringList {u"Duo船否"_s, u"快艇否"_s}));
    // The type filter ignores case: duo matches Duo船.
    EXPECT_EQ(listed({u"duo"_s, {}}), (QStringList {u"Duo船否"_s, u"Duo船是"_s}));
    EXPECT_EQ(listed({u"快"_s, u"是"_s}), QStringList());
    // types names each type once, although Duo船 has two tariffs.
    EXPECT_EQ(tariffs.types(), (QStringList {u"Duo船"_s, u"快艇"_s}));
}

QUORVEL_BACKENDS(TariffsTest);

TEST(HolidaySwitch, SavesTheFlagOrKeepsIt)
{
    // A fresh directory means the ini file does not exist when the test starts.
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"quorvel.ini"_s);
    {
        TGlobal settings(ini);
        EXPECT_TRUE(HolidayTariffsApply(settings)); // "是" by default
        // SetHolidayTariffs returns an optional error; an empty optional means the flag was saved,
        // and settings now holds 否.
        EXPECT_FALSE(SetHolidayTariffs(settings, false));
        EXPECT_EQ(settings.strsfjr, u"否");
    }
    // A new TGlobal over the same file reads 否, so the change reached the file.
    TGlobal reread(ini);
    EXPECT_FALSE(HolidayTariffsApply(reread));

    // The subdirectory missing is never created, so saving to this path fails.
    TGlobal unwritable(dir.filePath(u"missing/quorvel.ini"_s));
    unwritable.strsfjr = u"是"_s;
    const auto error = SetHolidayTariffs(unwritable, false);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    // On failure the returned error has text, and the flag in memory keeps its old value.
    EXPECT_EQ(unwritable.strsfjr, u"是");
}

} // namespace
