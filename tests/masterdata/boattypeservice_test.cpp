/*
 * Tests BoatTypeService on each backend the fixture is instantiated with. The service saves and
 * reprices boat types, creates and reprices them from tariffs, deletes them, and keeps a matching
 * mirror row in sfxmb for each type it creates. Each test seeds rows through db() and then builds
 * a service on that connection. The fixture reads the mirror row back through item() and checks
 * its fixed columns with expectMirror(), while boatType() reads the type row itself. A plain test
 * also checks BoatTypeInitials.
 */
#include "masterdata/boattypeservice.h"
#include "masterdata/masterdatatest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// One sfxmb row as compared by the tests: text columns come from dbText and money columns are
// rendered with toPlainString, so both compare as strings; the int fields start at -1 so an unread
// value never matches the 0 or 1 the tests expect.
struct Item {
    QString dl, xl, dw, pyjsm;
    QString cbdj, yhhdj, ygtc;
    int sfcykc = -1, sfcyjf = -1, sfcyyf = -1, xh = -1;
};

class BoatTypeServiceTest : public MasterDataTest {
protected:
    // Looks the row up by xmmc; std::nullopt when there is none, which the deletion tests use to
    // show a mirror is gone.
    std::optional<Item> item(const QString &name)
    {
        const auto r = db().selectOne(
            u"select dl, xl, dw, pyjsm, cbdj, yhhdj, ygtc, sfcykc, sfcyjf, sfcyyf, xh from sfxmb where xmmc = :n"_s,
            {{u"n"_s, name}});
        if (!r)
            return std::nullopt;
        return Item {dbText(r->value(u"dl"_s)), dbText(r->value(u"xl"_s)), dbText(r->value(u"dw"_s)),
            dbText(r->value(u"pyjsm"_s)), Money::fromVariant(r->value(u"cbdj"_s)).toPlainString(),
            Money::fromVariant(r->value(u"yhhdj"_s)).toPlainString(),
            Money::fromVariant(r->value(u"ygtc"_s)).toPlainString(), int(dbInt(r->value(u"sfcykc"_s))),
            int(dbInt(r->value(u"sfcyjf"_s))), int(dbInt(r->value(u"sfcyyf"_s))), int(dbInt(r->value(u"xh"_s)))};
    }
    // Dereferences boatType() without a check, so call it only once the type is known to exist.
    QString typePrice(const QString &name)
    {
        return Money::fromVariant(boatType(name)->value(u"dj"_s)).toPlainString();
    }

    // ASSERT_TRUE returns from this helper only, so the calling test keeps running after a missing
    // row; the price must reach both cbdj and yhhdj, and the three flags must read 0, 1, 1
    // whatever they held before.
    void expectMirror(const QString &name, const QString &price, const QString &initials, int xh)
    {
        const auto i = item(name);
        ASSERT_TRUE(i) << name.toStdString();
        EXPECT_EQ(i->dl, u"其它");
        EXPECT_EQ(i->xl, u"计时费用");
        EXPECT_EQ(i->dw, u"小时");
        EXPECT_EQ(i->cbdj, price);
        EXPECT_EQ(i->yhhdj, price);
        EXPECT_EQ(i->ygtc, u"0");
        EXPECT_EQ(i->sfcykc, 0);
        EXPECT_EQ(i->sfcyjf, 1);
        EXPECT_EQ(i->sfcyyf, 1);
        EXPECT_EQ(i->pyjsm, initials);
        EXPECT_EQ(i->xh, xh);
    }
};

// ASCII letters, digits and the listed signs are kept as they are, each Chinese character gives
// its upper-case initial, and surrounding blanks are trimmed; the empty name gives empty initials.
TEST(BoatTypeInitials, FollowsTheInitialsRule)
{
    const struct {
        const char *name;
        const char *initials;
    } cases[] = {
        {"双人船", "SRC"},
        {"  A-1 双人船  ", "A-1SRC"}, // trimmed; inner blanks dropped
        {"脚踏船(大)", "JTC(D)"},
        {"Ab9+,.<>_~", "Ab9+,.<>_~"},
        {"船!#@ /:;'\"", "C"}, // other ASCII punctuation dropped
        {"电瓶船（大）", "DPCD"}, // full-width brackets have no initial
        {"", ""},
    };
    // The case name is streamed so a failing row can be identified.
    for (const auto &c : cases)
        EXPECT_EQ(BoatTypeInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

// The seeded item has xh 7, so the mirror gets 8 (the highest plus one); the name saved with
// blanks is stored trimmed, the type row keeps upper-case initials while its mirror gets
// lower-case ones, and priceText of an empty name yields "0".
TEST_P(BoatTypeServiceTest, SavingANewTypeCreatesItAndItsMirrorItem)
{
    seed::item(db(), {.xmmc = u"矿泉水"_s, .xh = 7, .xl = u"饮料"_s});
    BoatTypeService service(db());
    const Outcome r = service.savePrice(u" 双人船 "_s, u"30.5"_s);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.texts, QStringList {u"数据保存成功！"_s});
    ASSERT_TRUE(boatType(u"双人船"_s));
    EXPECT_EQ(typePrice(u"双人船"_s), u"30.5");
    EXPECT_EQ(dbText(boatType(u"双人船"_s)->value(u"pyjsm"_s)), u"SRC");
    expectMirror(u"双人船"_s, u"30.5"_s, u"src"_s, 8);
    EXPECT_EQ(service.names(), QStringList {u"双人船"_s});
    EXPECT_EQ(service.priceText(u"双人船"_s), u"30.5");
    EXPECT_EQ(service.priceText(u""_s), u"0");
}

// The type is seeded with empty initials and no mirror; mirrorMissing creates the mirror first so
// the reprice has one to update, and the stored empty initials survive the save.
TEST_P(BoatTypeServiceTest, SavingAnExistingTypeRepricesTypeAndMirrorButNotItsInitials)
{
    seed::boatType(db(), {.ftlx = u"双人船"_s, .dj = u"30"_s, .pyjsm = u""_s});
    seed::boat(db(), {.fjh = u"A01"_s, .fjmc = u"A01 双人船"_s, .ftlx = u"双人船"_s, .bxfy = u"30"_s});
    BoatTypeService service(db());
    service.mirrorMissing();

    const Outcome r = service.savePrice(u"双人船"_s, u"45"_s);
    EXPECT_EQ(r.texts, QStringList {u"单价修改保存成功！"_s});
    EXPECT_EQ(typePrice(u"双人船"_s), u"45");
    EXPECT_EQ(dbText(boatType(u"双人船"_s)->value(u"pyjsm"_s)), u"");
    EXPECT_EQ(item(u"双人船"_s)->yhhdj, u"45");
    EXPECT_EQ(item(u"双人船"_s)->cbdj, u"45");
    // A boat keeps the price it was set up with, unless the save comes from the boat setup.
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select bxfy from ftb"_s)).toPlainString(), u"30");
    // Passing true as the third argument reprices the boats of the type as well: bxfy moves from
    // 30 to 50.
    service.savePrice(u"双人船"_s, u"50"_s, true);
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select bxfy from ftb"_s)).toPlainString(), u"50");
}

// The type is checked before the price, blanks count as empty, and a negative amount is reported
// as a bad format; both tables stay empty afterwards, so no case wrote anything.
TEST_P(BoatTypeServiceTest, BadInputIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char *type;
        const char *price;
        const char *message;
    } cases[] = {
        {"", "30", "船类型不能为空！"},
        {"   ", "30", "船类型不能为空！"},
        {"双人船", "", "每小时计时价不能为空！"},
        {"双人船", "abc", "金额格式不对！"},
        {"双人船", "1.2.3", "金额格式不对！"},
        {"双人船", "-5", "金额格式不对！"},
    };
    BoatTypeService service(db());
    for (const auto &c : cases) {
        const Outcome r = service.savePrice(QString::fromUtf8(c.type), QString::fromUtf8(c.price));
        EXPECT_FALSE(r.ok()) << c.type << "/" << c.price;
        EXPECT_EQ(r.texts, QStringList {QString::fromUtf8(c.message)}) << c.type << "/" << c.price;
    }
    EXPECT_EQ(count(u"select count(*) from ftlxb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from sfxmb"_s), 0);
}

// The existing item with the same name is never converted: the save reports success and adds the
// duplicate-name message, and later reprices and the removal leave its xl, dw and yhhdj as seeded
// while the type itself is deleted.
TEST_P(BoatTypeServiceTest, AnOrdinaryItemOfTheSameNameIsNeverTakenForTheMirror)
{
    seed::item(db(),
        {.xmmc = u"游船"_s, .xh = 1, .dl = u"吧台"_s, .xl = u"饮料"_s, .dw = u"瓶"_s, .cost = u"2"_s, .price = u"5"_s});
    BoatTypeService service(db());
    const Outcome created = service.savePrice(u"游船"_s, u"30"_s);
    EXPECT_EQ(created.texts, (QStringList {u"数据保存成功！"_s, u"项目名称相同！"_s}));
    EXPECT_TRUE(boatType(u"游船"_s)); // the type stays

    service.savePrice(u"游船"_s, u"40"_s);
    service.repriceForTariff(u"游船"_s, Money::fromString(u"60"));
    ASSERT_TRUE(service.checkRemove(u"游船"_s).ok());
    service.remove(u"游船"_s);

    const auto i = item(u"游船"_s);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->xl, u"饮料");
    EXPECT_EQ(i->dw, u"瓶");
    EXPECT_EQ(i->yhhdj, u"5");
    EXPECT_FALSE(boatType(u"游船"_s));
}

// createForTariff reports no texts on success; the new type gets empty initials while its mirror
// gets lower-case ones and xh 1, because sfxmb was empty.
TEST_P(BoatTypeServiceTest, ANewTariffCreatesAMissingTypeOnly)
{
    seed::boatType(db(), {.ftlx = u"双人船"_s, .dj = u"30"_s, .pyjsm = u"SRC"_s});
    BoatTypeService service(db());
    EXPECT_TRUE(service.createForTariff(u"电瓶船"_s, Money::fromString(u"80")).texts.isEmpty());
    ASSERT_TRUE(boatType(u"电瓶船"_s));
    EXPECT_EQ(typePrice(u"电瓶船"_s), u"80");
    EXPECT_EQ(dbText(boatType(u"电瓶船"_s)->value(u"pyjsm"_s)), u"");
    expectMirror(u"电瓶船"_s, u"80"_s, u"dpc"_s, 1);

    // An existing type keeps its price: only a changed tariff reprices it.
    service.createForTariff(u"双人船"_s, Money::fromString(u"99"));
    EXPECT_EQ(typePrice(u"双人船"_s), u"30");
    EXPECT_EQ(count(u"select count(*) from ftlxb"_s), 2);
}

// The update spoils every fixed mirror column; repricing must restore all of them, not only the
// price.
TEST_P(BoatTypeServiceTest, AChangedTariffRepricesTheTypeAndResetsItsMirror)
{
    BoatTypeService service(db());
    service.createForTariff(u"电瓶船"_s, Money::fromString(u"80"));
    db().exec(u"update sfxmb set dl = '吧台', dw = '次', sfcykc = 1, sfcyjf = 0, sfcyyf = 0, ygtc = 3"_s);
    service.repriceForTariff(u"电瓶船"_s, Money::fromString(u"95.5"));
    EXPECT_EQ(typePrice(u"电瓶船"_s), u"95.5");
    expectMirror(u"电瓶船"_s, u"95.5"_s, u"dpc"_s, 1);
}

// checkRemove refuses an empty name and otherwise only asks for confirmation; remove does the
// deletion, taking the mirror row but leaving the tariff row in x_csb.
TEST_P(BoatTypeServiceTest, DeletingATypeTakesItsMirrorAndLeavesTariffs)
{
    BoatTypeService service(db());
    service.createForTariff(u"电瓶船"_s, Money::fromString(u"80"));
    seed::tariff(db(),
        {.clx = u"电瓶船"_s,
            .sfjr = u"否"_s,
            .jbsj = u"60"_s,
            .jbjg = u"80"_s,
            .waitsj = u"5"_s,
            .cgsj = u"30"_s,
            .cgjg = u"40"_s});

    EXPECT_EQ(service.checkRemove(u""_s).texts, QStringList {u"船类型不能为空！"_s});
    const Outcome check = service.checkRemove(u"电瓶船"_s);
    EXPECT_TRUE(check.ok());
    EXPECT_EQ(check.questions, QStringList {u"您确定要删除此条记录吗？"_s});
    EXPECT_TRUE(service.remove(u"电瓶船"_s).ok());
    EXPECT_FALSE(boatType(u"电瓶船"_s));
    EXPECT_FALSE(item(u"电瓶船"_s));
    EXPECT_EQ(count(u"select count(*) from x_csb"_s), 1);
}

// remove repeats the boat check itself, so a refusal also holds when checkRemove was never called
// or passed earlier.
TEST_P(BoatTypeServiceTest, ATypeWithBoatsIsNotDeleted)
{
    BoatTypeService service(db());
    service.createForTariff(u"电瓶船"_s, Money::fromString(u"80"));
    seed::boat(db(), {.fjh = u"B01"_s, .fjmc = u"B01 电瓶船"_s, .ftlx = u"电瓶船"_s});
    const QStringList refusal {u"此船类型还有船只，不能删除！"_s};
    EXPECT_EQ(service.checkRemove(u"电瓶船"_s).texts, refusal);
    // Also when the boat arrived after the question was answered.
    const Outcome r = service.remove(u"电瓶船"_s);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.texts, refusal);
    EXPECT_TRUE(boatType(u"电瓶船"_s));
    EXPECT_TRUE(item(u"电瓶船"_s));
}

// failMatching makes only the mirror insert throw DbError; the type row must be rolled back with
// it, and clearFailure comes first so the checking selects can run.
TEST_P(BoatTypeServiceTest, ANewTypeIsWrittenWithItsMirrorOrNotAtAll)
{
    BoatTypeService service(db());
    db().failMatching(QRegularExpression(u"insert into sfxmb"_s));
    EXPECT_THROW(service.savePrice(u"双人船"_s, u"30"_s), DbError);
    db().clearFailure();
    EXPECT_FALSE(boatType(u"双人船"_s));
    EXPECT_EQ(count(u"select count(*) from sfxmb"_s), 0);
}

// 电瓶船 already has an sfxmb row, so only 脚踏船 is mirrored by the first connection; the second
// connection then finds nothing left to add, and the new mirror takes xh 5 after the seeded 4.
TEST_P(BoatTypeServiceTest, MirroringGivesMissingItemsOnceAcrossTwoPcs)
{
    seed::boatType(db(), {.ftlx = u"脚踏船"_s, .dj = u"30"_s, .pyjsm = u"JTC"_s});
    seed::boatType(db(), {.ftlx = u"电瓶船"_s, .dj = u"50"_s, .pyjsm = u"DPC"_s});
    seed::item(db(), {.xmmc = u"电瓶船"_s, .xh = 4, .xl = u"计时费用"_s});
    auto other = secondConnection();
    EXPECT_EQ(BoatTypeService(db()).mirrorMissing(), 1);
    EXPECT_EQ(BoatTypeService(*other).mirrorMissing(), 0);
    expectMirror(u"脚踏船"_s, u"30"_s, u"JTC"_s, 5); // the login takes the type's own initials
    EXPECT_EQ(count(u"select count(*) from sfxmb"_s), 2);
}

} // namespace

// Instantiates the TEST_P cases of the fixture; without it none of them run.
QUORVEL_BACKENDS(BoatTypeServiceTest);
