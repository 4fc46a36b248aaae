/*
 * Exercises Packages, which writes package headers to tcmlb and their priced items to tcszb, using
 * the charge items seeded here. Each test starts from a fixed clock and a known operator, so the
 * stamped date and czy can be checked exactly. check validates a request without writing: it may
 * fill defaults and return questions. add refuses bad input with a message and a field to focus,
 * and otherwise writes one header per name and one item per call. The tests also cover rollback
 * when an item insert fails, initials search within a class, and removing single items versus
 * whole packages.
 */
#include <QRegularExpression>

#include "core/clock.h"
#include "masterdata/masterdatatest.h"
#include "masterdata/packages.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class PackagesTest : public MasterDataTest {
protected:
    void prepare() override
    {
        // With the clock fixed, djrq can be checked exactly: it is stored as 2024-06-03 with the
        // time of day dropped, as AddsItemsUnderOneHeader asserts.
        Clock::set(QDateTime(QDate(2024, 6, 3), QTime(15, 20, 5)));
        // This name turns up as czy on the item rows that add writes.
        m_session.CurrentOperatorName = u"张三"_s;
        addBarItems();
        // A fourth item in the class 计时费用 with upper-case initials SRC. It gives the search test
        // one more class and a match that differs in case.
        seed::item(db(),
            {.xmmc = u"双人船"_s,
                .xh = 4,
                .dl = u"其它"_s,
                .xl = u"计时费用"_s,
                .dw = u"小时"_s,
                .pyjsm = u"SRC"_s,
                .price = u"30"_s});
        // Packages gets the session filled above, whose operator name the tests expect in czy.
        m_packages = std::make_unique<Packages>(db(), m_session);
    }
    void TearDown() override
    {
        // Puts the real clock back before the base teardown, so the fixed 15:20:05 stays inside
        // this suite.
        Clock::reset();
        MasterDataTest::TearDown();
    }

    std::unique_ptr<Packages> m_packages;
};

TEST_P(PackagesTest, AddsItemsUnderOneHeader)
{
    // The fields are name, price, quantity and item, in that order. The name has spaces at both
    // ends and the quantity is empty.
    PackageItemRequest request {u" 豪华套餐（大）A "_s, u"4.5"_s, QString(), u"可乐"_s};
    const Outcome checked = m_packages->check(request);
    EXPECT_TRUE(checked.ok());
    EXPECT_TRUE(checked.questions.isEmpty());
    // check fills the empty quantity in place with 1. It asks no question because 4.5 differs from
    // 可乐's sales price of 5.
    EXPECT_EQ(request.quantity, u"1");
    ASSERT_TRUE(m_packages->add(request).ok());

    const auto header = db().selectOne(u"select pyjsmtc, tcmc from tcmlb"_s);
    ASSERT_TRUE(header);
    // The stored name loses its outer spaces but keeps its inner full-width brackets.
    EXPECT_EQ(dbText(header->value(u"tcmc"_s)), u"豪华套餐（大）A");
    EXPECT_EQ(dbText(header->value(u"pyjsmtc"_s)), u"HHTCDA"); // the full-width brackets add nothing
    const auto item = db().selectOne(u"select * from tcszb"_s);
    ASSERT_TRUE(item);
    EXPECT_EQ(dbText(item->value(u"pyjsmtc"_s)), u"HHTCDA");
    EXPECT_EQ(dbText(item->value(u"tcmc"_s)), u"豪华套餐（大）A");
    // The unit, initials, dl and xl all come from the charge item 可乐, not from the request.
    EXPECT_EQ(dbText(item->value(u"xmmc"_s)), u"可乐");
    EXPECT_EQ(dbText(item->value(u"dw"_s)), u"瓶");
    EXPECT_EQ(dbText(item->value(u"pyjsm"_s)), u"kl");
    EXPECT_EQ(dbText(item->value(u"dl"_s)), u"吧台");
    EXPECT_EQ(dbText(item->value(u"xl"_s)), u"饮料");
    EXPECT_EQ(dbText(item->value(u"czy"_s)), u"张三");
    EXPECT_EQ(dbText(item->value(u"djrq"_s)), u"2024-06-03 00:00:00");
    EXPECT_EQ(Money::fromVariant(item->value(u"yfhdj"_s)), Money::fromString(u"4.5"));
    EXPECT_EQ(Money::fromVariant(item->value(u"sl"_s)), Money::fromString(u"1"));

    // The second item joins the header; the same item twice is refused; another package may have it.
    ASSERT_TRUE(m_packages->add({u"豪华套餐（大）A"_s, u"2"_s, u"2.5"_s, u"花生"_s}).ok());
    const Outcome twice = m_packages->add({u"豪华套餐（大）A"_s, u"1"_s, u"1"_s, u"可乐"_s});
    EXPECT_FALSE(twice.ok());
    EXPECT_EQ(twice.text(), u"同一套餐名称中存在相同的项目名称");
    ASSERT_TRUE(m_packages->add({u"单人套餐"_s, u"1"_s, u"1"_s, u"可乐"_s}).ok());
    // Two headers hold three items: the refused repeat wrote nothing, and 单人套餐 got its own header.
    EXPECT_EQ(count(u"select count(*) from tcmlb"_s), 2);
    EXPECT_EQ(count(u"select count(*) from tcszb"_s), 3);

    EXPECT_EQ(texts(m_packages->packages(), u"tcmc"_s), (QStringList {u"豪华套餐（大）A"_s, u"单人套餐"_s}));
    const QList<TableRow> items = m_packages->items(u"豪华套餐（大）A"_s);
    EXPECT_EQ(texts(items), (QStringList {u"可乐"_s, u"花生"_s}));
    // The quantity 2.5 came from the third field of the request; the 2 before it was the price.
    EXPECT_DOUBLE_EQ(items.at(1).value(u"sl"_s).toDouble(), 2.5);
    EXPECT_EQ(items.at(1).value(u"djrq"_s).toDate(), QDate(2024, 6, 3));
}

TEST_P(PackagesTest, RefusalsWriteNothing)
{
    // Each refusal pairs its message with the field that should take focus, and an empty focus
    // means none. A name that is blank after trimming counts as missing. The unknown item 咖啡 is
    // refused with the same message as no item at all.
    const struct {
        PackageItemRequest request;
        QString message;
        QString focus;
    } cases[] = {
        {{u" "_s, u"1"_s, u"1"_s, u"可乐"_s}, u"请输入套餐名称！"_s, packagebox::name()},
        {{u"套餐"_s, QString(), u"1"_s, u"可乐"_s}, u"请输入套餐单价！"_s, packagebox::price()},
        {{u"套餐"_s, u"1"_s, u"1"_s, QString()}, u"没有项目要设置！"_s, QString()},
        {{u"套餐"_s, u"1.2.3"_s, u"1"_s, u"可乐"_s}, u"金额格式不对！"_s, packagebox::price()},
        {{u"套餐"_s, u"1"_s, u"1.2.3"_s, u"可乐"_s}, u"数量格式不对！"_s, packagebox::quantity()},
        {{u"套餐"_s, u"1"_s, u"1"_s, u"咖啡"_s}, u"没有项目要设置！"_s, QString()},
    };
    for (const auto &c : cases) {
        const Outcome r = m_packages->add(c.request);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message);
        EXPECT_EQ(r.focus, c.focus) << c.message.toStdString();
    }
    // No refusal left even a header behind, including the cases whose name was valid.
    EXPECT_EQ(count(u"select count(*) from tcmlb"_s) + count(u"select count(*) from tcszb"_s), 0);

    // A failing item insert takes the new header with it.
    db().failMatching(QRegularExpression(u"insert into tcszb"_s));
    // The forced failure of the tcszb insert comes out of add as a DbError rather than as a
    // refused Outcome.
    EXPECT_THROW(m_packages->add({u"套餐"_s, u"1"_s, u"1"_s, u"可乐"_s}), DbError);
    db().clearFailure();
    EXPECT_EQ(count(u"select count(*) from tcmlb"_s), 0);
}

TEST_P(PackagesTest, AsksWhenThePriceIsTheSalesPrice)
{
    // 5.00 equals 可乐's seeded price of 5 as money, so the different spelling still raises the
    // question; 4 does not.
    PackageItemRequest same {u"套餐"_s, u"5.00"_s, u"1"_s, u"可乐"_s};
    EXPECT_EQ(
        m_packages->check(same).questions, QStringList {u"套餐里的项目单价和原来的单价一样，您还要继续设置吗？"_s});
    PackageItemRequest other {u"套餐"_s, u"4"_s, u"1"_s, u"可乐"_s};
    EXPECT_TRUE(m_packages->check(other).questions.isEmpty());
}

TEST_P(PackagesTest, SearchesInitialsInEitherCase)
{
    // The all-classes entry comes first, followed by the classes of the four seeded items.
    EXPECT_EQ(m_packages->classes(), (QStringList {u"所有类别"_s, u"小吃"_s, u"计时费用"_s, u"饮料"_s}));
    EXPECT_EQ(texts(m_packages->chargeItems()), (QStringList {u"可乐"_s, u"矿泉水"_s, u"花生"_s, u"双人船"_s}));

    // Initials are matched without regard to case, and a class narrows the hits. "k" finds kl and
    // kqs, "KQ" in 饮料 finds only kqs, "k" in 小吃 finds nothing because hs has no k, and an empty
    // text lists the whole class.
    const struct {
        const char *text;
        const char *itemClass;
        QStringList found;
    } cases[] = {
        {"k", "所有类别", {u"可乐"_s, u"矿泉水"_s}},
        {"K", "所有类别", {u"可乐"_s, u"矿泉水"_s}},
        {"KQ", "饮料", {u"矿泉水"_s}},
        {"src", "所有类别", {u"双人船"_s}}, // upper-case initials of a boat type
        {"k", "小吃", {}},
        {"", "饮料", {u"可乐"_s, u"矿泉水"_s}},
        {"x", "所有类别", {}},
    };
    for (const auto &c : cases) {
        QStringList found
            = texts(m_packages->searchChargeItems(QString::fromUtf8(c.text), QString::fromUtf8(c.itemClass)));
        // Both lists are sorted because the test does not depend on the order of search results.
        found.sort();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(found, expected) << c.text << " in " << c.itemClass;
    }
    EXPECT_EQ(texts(m_packages->chargeItemsOfClass(u"小吃"_s)), QStringList {u"花生"_s});
    // Asking for the all-classes entry returns every item, all 4 of them.
    EXPECT_EQ(m_packages->chargeItemsOfClass(u"所有类别"_s).size(), 4);
}

TEST_P(PackagesTest, DeletingItemsAndPackages)
{
    ASSERT_TRUE(m_packages->add({u"甲"_s, u"1"_s, u"1"_s, u"可乐"_s}).ok());
    ASSERT_TRUE(m_packages->add({u"甲"_s, u"1"_s, u"1"_s, u"花生"_s}).ok());
    ASSERT_TRUE(m_packages->add({u"乙"_s, u"1"_s, u"1"_s, u"可乐"_s}).ok());

    // This is the iid of 乙's only item.
    m_packages->removeItem(m_packages->items(u"乙"_s).first().iid);
    // Removing a package's last item leaves its header in the list.
    EXPECT_EQ(texts(m_packages->packages(), u"tcmc"_s), (QStringList {u"甲"_s, u"乙"_s})); // header stays
    EXPECT_TRUE(m_packages->items(u"乙"_s).isEmpty());

    // removePackage drops the header together with its items. 甲's two items go, and since 乙's item
    // was already removed, tcszb ends up empty.
    m_packages->removePackage(u"甲"_s);
    EXPECT_EQ(texts(m_packages->packages(), u"tcmc"_s), QStringList {u"乙"_s});
    EXPECT_EQ(count(u"select count(*) from tcszb"_s), 0);
}

QUORVEL_BACKENDS(PackagesTest);

} // namespace
