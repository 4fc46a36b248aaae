/*
 * Checks the save and remove rules of the card types in fyklxb, through CardTypes and its
 * TableRows, on each backend. prepare() builds a fresh CardTypes per test. type() makes a row,
 * saved() stores it and fails the test on refusal, and card() inserts an fkb row carrying a type,
 * so that the rules tied to cards apply. The tests cover names and discounts refused on save,
 * renames, a rival insert from a second connection, and removal.
 */
#include <gtest/gtest.h>

#include "cards/cardtypes.h"
#include "support/apptest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CardTypesTest : public AppTest {
protected:
    void prepare() override { m_types = std::make_unique<CardTypes>(db()); }

    static TableRow type(const QVariant &name, const QVariant &jfl = {}, const QVariant &zk = {})
    {
        TableRow r;
        r.set(u"klx"_s, name);
        r.set(u"jfl"_s, jfl);
        r.set(u"zk"_s, zk);
        return r;
    }
    // Returns the row as save left it, so later edits and removals can use its iid.
    TableRow saved(TableRow r)
    {
        const Outcome result = table().save(r);
        EXPECT_TRUE(result.ok()) << result.text().toStdString();
        return r;
    }
    // A card of that type, as the issue leaves it.
    void card(const QString &khkh, const QString &klx)
    {
        db().exec(u"insert into fkb(khkh, klx) values(:khkh, :klx)"_s, {{u"khkh"_s, khkh}, {u"klx"_s, klx}});
    }
    QStringList names()
    {
        QStringList out;
        // Names are listed in load order, which the tests expect to be the order of saving.
        for (const TableRow &r : table().load())
            out << r.text(u"klx"_s);
        return out;
    }

    TableRows &table() { return m_types->table(); }
    std::unique_ptr<CardTypes> m_types;
};

TEST_P(CardTypesTest, NewTypesAreCheckedAndCompleted)
{
    saved(type(u"金卡"_s, u"5"_s, u"8.5"_s));

    const struct {
        const char *what;
        TableRow row;
        QString refusal; // empty: stored
    } cases[] = {
        {"no name", type(QVariant()), u"会员类型不能为空！"_s},
        {"blank name", type(u"  "_s), u"会员类型不能为空！"_s},
        {"name in use", type(u"金卡"_s), u"会员类型相同不能保存！"_s},
        {"name in use with blanks", type(u" 金卡 "_s), u"会员类型相同不能保存！"_s},
        {"discount not a number", type(u"银卡"_s, {}, u"7,5"_s), u"折扣(如：7.5折)必须为数字！"_s},
        {"rate and discount left empty", type(u"普通卡"_s), {}},
    };
    for (const auto &c : cases) {
        TableRow r = c.row;
        const Outcome result = table().save(r);
        EXPECT_EQ(result.ok(), c.refusal.isEmpty()) << c.what;
        EXPECT_EQ(result.text(), c.refusal) << c.what;
    }
    // Refused rows leave no trace; only the two accepted types are stored.
    EXPECT_EQ(names(), (QStringList {u"金卡"_s, u"普通卡"_s}));

    // Empty rate and discount are stored as no points and no discount; the flags as unset.
    const auto plain = db().selectOne(u"select jfl, zk, sfymm, sfczk from fyklxb where klx = '普通卡'"_s);
    ASSERT_TRUE(plain);
    // No rate is stored as 0 points, and no discount as 10, the full price in tenths.
    EXPECT_DOUBLE_EQ(dbDouble(plain->value(0)), 0);
    EXPECT_DOUBLE_EQ(dbDouble(plain->value(1)), 10);
    EXPECT_EQ(dbInt(plain->value(2)), 0);
    EXPECT_FALSE(plain->value(3).isNull());
    EXPECT_DOUBLE_EQ(dbDouble(db().scalar(u"select zk from fyklxb where klx = '金卡'"_s)), 8.5);
}

// The discount is in tenths: a value past 10 would charge more than the list price.
TEST_P(CardTypesTest, DiscountsRunFromZeroToTen)
{
    const struct {
        const char *zk;
        bool stored;
    } cases[] = {{"0", true}, {"7.5", true}, {"10", true}, {"10.01", false}, {"75", false}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zk);
        // Each row gets a fresh name, 卡1 to 卡5, so only the discount can cause a refusal.
        TableRow r = type(u"卡%1"_s.arg(++n), {}, QString::fromLatin1(c.zk));
        const Outcome result = table().save(r);
        EXPECT_EQ(result.ok(), c.stored);
        EXPECT_EQ(result.text(), c.stored ? QString() : cardtypetext::discountOutOfRange());
    }
    // An edited type is held to it too.
    TableRow edited = table().load().first();
    edited.set(u"zk"_s, u"85"_s);
    EXPECT_EQ(table().save(edited).text(), cardtypetext::discountOutOfRange());
    // The refused edit leaves 卡1's stored discount at 0.
    EXPECT_DOUBLE_EQ(dbDouble(db().scalar(u"select zk from fyklxb where klx = '卡1'"_s)), 0);
}

TEST_P(CardTypesTest, RenamesMayNotTakeANameInUseNorLeaveCardsWithoutTheirType)
{
    saved(type(u"金卡"_s));
    TableRow silver = saved(type(u"银卡"_s));
    TableRow bronze = saved(type(u"铜卡"_s));
    card(u"8001"_s, u"铜卡"_s);

    silver.set(u"klx"_s, u"金卡"_s);
    // Renaming onto a name in use is refused first. A type that a card carries may not be renamed
    // at all.
    EXPECT_EQ(table().save(silver).text(), u"会员类型相同不能保存！");
    bronze.set(u"klx"_s, u"青铜卡"_s);
    EXPECT_EQ(table().save(bronze).text(), u"此会员类型已有会员卡，不能修改名称！");
    EXPECT_EQ(names(), (QStringList {u"金卡"_s, u"银卡"_s, u"铜卡"_s}));

    // A type without cards takes a free name; its other columns may change while cards hold it.
    silver.set(u"klx"_s, u"白银卡"_s);
    saved(silver);
    // The row is reloaded, because the refused rename left 青铜卡 in the local copy.
    bronze = table().loadRow(bronze.iid).value();
    bronze.set(u"zk"_s, u"9"_s);
    saved(bronze);
    // The renamed type keeps its place in the list.
    EXPECT_EQ(names(), (QStringList {u"金卡"_s, u"白银卡"_s, u"铜卡"_s}));
}

TEST_P(CardTypesTest, ASecondPcAddingTheSameNameMeanwhileIsRefused)
{
    Transaction first(db());
    saved(type(u"金卡"_s));
    // The second connection saves the same name while the first transaction is still open, and
    // must be refused instead of adding a duplicate.
    const Outcome theirs = secondPcWhileOpen(first, [](Tdbhouse &pc2) {
        TableRow row = type(u"金卡"_s);
        return CardTypes(pc2).table().save(row);
    });
    EXPECT_EQ(theirs.text(), u"会员类型相同不能保存！");
    EXPECT_EQ(names(), QStringList {u"金卡"_s});
}

TEST_P(CardTypesTest, ATypeThatCardsCarryIsNotDeleted)
{
    const TableRow gold = saved(type(u"金卡"_s));
    const TableRow silver = saved(type(u"银卡"_s));
    card(u"8001"_s, u"金卡"_s);

    // checkRemove and remove refuse with the same text, so the check can be asked before
    // confirming.
    EXPECT_EQ(m_types->checkRemove(gold.iid).text(), u"此会员类型已有会员卡，不能删除！");
    EXPECT_EQ(m_types->remove(gold.iid).text(), u"此会员类型已有会员卡，不能删除！");
    EXPECT_TRUE(m_types->checkRemove(silver.iid).ok());
    EXPECT_TRUE(m_types->remove(silver.iid).ok());
    EXPECT_EQ(names(), QStringList {u"金卡"_s});
    EXPECT_EQ(table().deleteQuestion(gold), u"您确定要删除会员类型为：金卡的记录吗？");

    // Once its last card is gone, the type goes too.
    db().exec(u"delete from fkb"_s);
    EXPECT_TRUE(m_types->remove(gold.iid).ok());
    EXPECT_TRUE(names().isEmpty());
}

TEST_P(CardTypesTest, UnnamedTypesAreRemovedUnlessCardsCarryThem)
{
    TableRow gold = saved(type(u"金卡"_s));
    saved(type(u"银卡"_s));
    // An edited row is posted as it stands, even with its name cleared.
    gold.set(u"klx"_s, QString());
    saved(gold);
    // A raw insert with a null name adds a third unnamed row beside the edited one.
    db().exec(u"insert into fyklxb(klx) values(null)"_s);
    EXPECT_EQ(table().load().size(), 3);

    // Both unnamed rows go, and 银卡 stays.
    ASSERT_TRUE(m_types->removeUnnamed().ok());
    EXPECT_EQ(names(), QStringList {u"银卡"_s});
}

QUORVEL_BACKENDS(CardTypesTest);

} // namespace
