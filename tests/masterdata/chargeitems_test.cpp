/*
 * Tests ChargeItems, which saves sfxmb charge items and keeps their cpkcb stock rows in step,
 * together with its static batch-price helpers. adjustedPrice and checkBatch are exercised on
 * their own. The fixture seeds two classes and two units in prepare(), builds a ChargeItems on
 * db(), and saves rows through its table() with the saved() helper. The tests cover numbering and
 * defaults, validation, duplicate names (including a concurrent insert from a second connection),
 * creating, syncing, renaming and dropping stock rows, deletion with renumbering, query filters
 * and export, and all-or-nothing batch changes. Each injected failure (failMatching,
 * failStatement) is cleared with clearFailure before the state is checked.
 */
#include <QRegularExpression>

#include "masterdata/chargeitems.h"
#include "masterdata/masterdatatest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// The batch change works in exact decimals: 55 raised by 10 % is 60.5 exactly, and its
// half-to-even whole is 60, where a binary product lands just above the tie.
TEST(BatchPrice, RaisesAndLowersExactlyHalfToEven)
{
    // With whole set the result is rounded to an integer half to even: 10 up 5 % is 10.5 and gives
    // 10, 150 up 13 % is 169.5 and gives 170, and 11.5 at 0 % gives 12. Without whole, four
    // decimals are kept half to even: 0.50015 gives 0.5002 and 0.50005 gives 0.5, while 3.33 up
    // 250 % is 11.655 exactly.
    const struct {
        const char *price;
        const char *percent;
        bool up;
        bool whole;
        const char *expected;
    } cases[] = {
        {"10", "5", true, true, "10"},
        {"10", "5", true, false, "10.5"},
        {"55", "10", true, true, "60"},
        {"150", "13", true, true, "170"},
        {"11.5", "0", true, true, "12"},
        {"1.0001", "50", false, false, "0.5"}, // 0.50005: the fifth decimal is a tie
        {"1.0003", "50", false, false, "0.5002"},
        {"10", "12.5", false, false, "8.75"},
        {"10", "100", false, true, "0"},
        {"3.33", "250", true, false, "11.655"},
    };
    for (const auto &c : cases) {
        const Money p = ChargeItems::adjustedPrice(Money::fromString(QString::fromUtf8(c.price)),
            Money::fromString(QString::fromUtf8(c.percent)), c.up, c.whole);
        EXPECT_EQ(p.toPlainString(), QString::fromUtf8(c.expected))
            << c.price << (c.up ? " + " : " - ") << c.percent << "% whole=" << c.whole;
    }
    // 90000000000000 raised by 900000 % is multiplied by 9001, a product Money cannot hold, so
    // std::out_of_range is thrown instead of a wrapped value.
    EXPECT_THROW(
        ChargeItems::adjustedPrice(Money::fromString(u"90000000000000"), Money::fromString(u"900000"), true, false),
        std::out_of_range);
}

class ChargeItemsTest : public MasterDataTest {
protected:
    // Runs before each test: seeds the classes and units that item() and later edits use, then
    // creates the ChargeItems under test on db().
    void prepare() override
    {
        for (const QString &name : {u"饮料"_s, u"小吃"_s})
            seed::itemClass(db(), name);
        for (const QString &name : {u"瓶"_s, u"份"_s})
            seed::unit(db(), name);
        m_items = std::make_unique<ChargeItems>(db());
    }

    // Builds an unsaved row with fixed class, unit, cost 2.5 and sales price 5; the three flags
    // default to an invalid QVariant, which is stored as NULL. The mixed-case column names are
    // used here exactly as the other tests use them.
    static TableRow item(
        const QString &name, const QVariant &stock = {}, const QVariant &points = {}, const QVariant &discount = {})
    {
        TableRow r;
        r.set(u"xmmc"_s, name);
        r.set(u"dl"_s, u"吧台"_s);
        r.set(u"xl"_s, u"饮料"_s);
        r.set(u"dw"_s, u"瓶"_s);
        r.set(u"cbdj"_s, u"2.5"_s);
        r.set(u"yhhdj"_s, u"5"_s);
        r.set(u"Sfcykc"_s, stock);
        r.set(u"sfcyjf"_s, points);
        r.set(u"Sfcyyf"_s, discount);
        return r;
    }

    // Saves through this fixture's table with the shared MasterDataTest helper and returns the
    // stored row.
    TableRow saved(TableRow r) { return MasterDataTest::saved(table(), std::move(r)); }

    TableRows &table() { return m_items->table(); }
    qint64 items() { return count(u"select count(*) from sfxmb"_s); }
    // The item's cpkcb row by name; std::nullopt means the item has no stock row.
    std::optional<Row> stock(const QString &name)
    {
        return db().selectOne(
            u"select cplb, pyjsm, dw, dj, kcsl, kcje from cpkcb where xmmc = :xmmc"_s, {{u"xmmc"_s, name}});
    }
    // Writes the same value into both kcsl and kcje.
    void setOnHand(const QString &name, const QString &quantity)
    {
        db().exec(u"update cpkcb set kcsl = :kcsl, kcje = :kcsl where xmmc = :xmmc"_s,
            {{u"kcsl"_s, quantity}, {u"xmmc"_s, name}});
    }

    std::unique_ptr<ChargeItems> m_items;
};

// A NULL cost and an empty sales price are both stored as zero, as is the untouched Ygtc; the
// first item gets xh 1 and the next xh 2. Chinese characters give lower-case initials while Latin
// letters and digits are kept as typed.
TEST_P(ChargeItemsTest, NewItemsAreNumberedAndCompleted)
{
    TableRow first = item(u" 可乐 "_s);
    first.set(u"cbdj"_s, QVariant());
    first.set(u"yhhdj"_s, u""_s);
    first = saved(first);
    EXPECT_EQ(first.number(u"xh"_s), 1);
    EXPECT_EQ(first.text(u"xmmc"_s), u"可乐"); // stored trimmed
    EXPECT_EQ(first.text(u"Pyjsm"_s), u"kl");
    for (const QString &c : {u"cbdj"_s, u"yhhdj"_s, u"Ygtc"_s}) {
        EXPECT_TRUE(first.value(c).isValid()) << c.toStdString();
        EXPECT_TRUE(first.money(c).isZero()) << c.toStdString();
    }
    // Flags never touched stay NULL and count as not set.
    EXPECT_FALSE(first.value(u"Sfcykc"_s).isValid());
    EXPECT_EQ(count(u"select count(*) from sfxmb where sfcykc is null"_s), 1);

    const TableRow second = saved(item(u"雪碧Sprite7"_s));
    EXPECT_EQ(second.number(u"xh"_s), 2);
    EXPECT_EQ(second.text(u"Pyjsm"_s), u"xbSprite7");
    EXPECT_EQ(second.money(u"cbdj"_s), Money::fromString(u"2.5"));
}

// A blank or missing required text column fails silently with no message; a bad number is refused
// with a message naming the column. iid staying 0 shows nothing was inserted.
TEST_P(ChargeItemsTest, RequiredColumnsAndNumbersAreChecked)
{
    const struct {
        const char *column;
        QVariant value;
        Outcome::Status status;
        QString message;
    } cases[] = {
        {"xmmc", u"  "_s, Outcome::Status::Silent, {}},
        {"dl", {}, Outcome::Status::Silent, {}},
        {"xl", u""_s, Outcome::Status::Silent, {}},
        {"dw", {}, Outcome::Status::Silent, {}},
        {"cbdj", u"1.2.3"_s, Outcome::Status::Refused, u"成本单价必须为数字！"_s},
        {"yhhdj", u"-5"_s, Outcome::Status::Refused, u"销售单价必须为数字！"_s},
        {"Ygtc", u"abc"_s, Outcome::Status::Refused, u"员工提成/元必须为数字！"_s},
    };
    for (const auto &c : cases) {
        TableRow r = item(u"可乐"_s);
        r.set(QString::fromLatin1(c.column), c.value);
        const Outcome result = table().save(r);
        EXPECT_EQ(result.status, c.status) << c.column;
        EXPECT_EQ(result.text(), c.message) << c.column;
        EXPECT_EQ(r.iid, 0) << c.column;
    }
    EXPECT_EQ(items(), 0);

    // An edited item loses no required column either.
    TableRow stored = saved(item(u"可乐"_s));
    stored.set(u"dw"_s, QVariant());
    EXPECT_EQ(table().save(stored).status, Outcome::Status::Silent);
    EXPECT_EQ(count(u"select count(*) from sfxmb where dw = '瓶'"_s), 1);
}

// The trailing blank is trimmed before comparing, so 可乐 with a space counts as a duplicate;
// renaming another item onto an existing name is refused the same way.
TEST_P(ChargeItemsTest, DuplicateNamesAreRefused)
{
    saved(item(u"可乐"_s));
    TableRow again = item(u"可乐 "_s);
    const Outcome result = table().save(again);
    EXPECT_EQ(result.status, Outcome::Status::Refused);
    EXPECT_EQ(result.text(), u"项目名称相同！");
    EXPECT_EQ(items(), 1);

    TableRow other = saved(item(u"雪碧"_s));
    other.set(u"xmmc"_s, u"可乐"_s);
    EXPECT_EQ(table().save(other).text(), u"项目名称相同！");
    EXPECT_EQ(count(u"select count(*) from sfxmb where xmmc = '雪碧'"_s), 1);

    // Two PCs entering the same new item at once: the second one's insert hits the key.
    Transaction first(db());
    saved(item(u"芬达"_s));
    const Outcome theirs = secondPcSaves(first, [](Tdbhouse &pc2) {
        TableRow row = item(u"芬达"_s);
        return ChargeItems(pc2).table().save(row);
    });
    EXPECT_EQ(theirs.text(), u"项目名称相同！");
    EXPECT_EQ(count(u"select count(*) from sfxmb where xmmc = '芬达'"_s), 1);
}

// A stock row exists only when Sfcykc is exactly 1, whatever the other two flags hold; its dj
// takes the cost (2.5), not the sales price, and its pyjsm follows the item's initials.
TEST_P(ChargeItemsTest, OnlyStockKeptItemsHaveAStockRow)
{
    const QVariant unset;
    const struct {
        QVariant stock, points, discount;
    } combos[] = {{1, 0, 0}, {1, 1, 1}, {1, unset, 1}, {0, 1, 1}, {unset, 1, 0}, {unset, unset, unset}, {0, 0, 0}};
    int n = 0;
    for (const auto &c : combos) {
        const QString name = u"项目"_s + QString::number(++n);
        saved(item(name, c.stock, c.points, c.discount));
        const auto row = stock(name);
        ASSERT_EQ(row.has_value(), c.stock.isValid() && c.stock.toInt() == 1) << n;
        if (!row)
            continue;
        EXPECT_EQ(dbText(row->value(u"cplb"_s)), u"饮料");
        EXPECT_EQ(dbText(row->value(u"pyjsm"_s)), u"xm"_s + QString::number(n));
        EXPECT_EQ(dbText(row->value(u"dw"_s)), u"瓶");
        EXPECT_EQ(Money::fromVariant(row->value(u"dj"_s)), Money::fromString(u"2.5"));
        EXPECT_TRUE(Money::fromVariant(row->value(u"kcsl"_s)).isZero());
        EXPECT_TRUE(Money::fromVariant(row->value(u"kcje"_s)).isZero());
    }
}

// Price, unit and class edits are copied to the stock row while kcsl keeps the 5 on hand.
TEST_P(ChargeItemsTest, StockRowFollowsTheItemAndKeepsItsQuantity)
{
    TableRow cola = saved(item(u"可乐"_s, 1, 1, 1));
    setOnHand(u"可乐"_s, u"5"_s);

    // Price, unit and class changes reach the stock row; the quantity stays.
    cola.set(u"cbdj"_s, u"3"_s);
    cola.set(u"dw"_s, u"份"_s);
    cola.set(u"xl"_s, u"小吃"_s);
    cola = saved(cola);
    auto row = stock(u"可乐"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(Money::fromVariant(row->value(u"dj"_s)), Money::fromString(u"3"));
    EXPECT_EQ(dbText(row->value(u"dw"_s)), u"份");
    EXPECT_EQ(dbText(row->value(u"cplb"_s)), u"小吃");
    EXPECT_EQ(Money::fromVariant(row->value(u"kcsl"_s)), Money::fromString(u"5"));

    // Unticking points or discount never drops the stock row, whatever the quantity.
    for (const QString &quantity : {u"5"_s, u"0"_s}) {
        setOnHand(u"可乐"_s, quantity);
        for (const QString &flag : {u"sfcyjf"_s, u"Sfcyyf"_s}) {
            cola.set(flag, cola.flag(flag) ? 0 : 1);
            cola = saved(cola);
            EXPECT_TRUE(stock(u"可乐"_s)) << flag.toStdString() << " at " << quantity.toStdString();
        }
    }

    // Unticking stock keeping drops it only while nothing is on hand.
    setOnHand(u"可乐"_s, u"5"_s);
    cola.set(u"Sfcykc"_s, 0);
    cola = saved(cola);
    EXPECT_TRUE(stock(u"可乐"_s));
    cola.set(u"Sfcykc"_s, 1);
    cola = saved(cola);
    setOnHand(u"可乐"_s, u"0"_s);
    cola.set(u"Sfcykc"_s, 0);
    cola = saved(cola);
    EXPECT_FALSE(stock(u"可乐"_s));

    // Ticking it again makes a fresh row.
    cola.set(u"Sfcykc"_s, 1);
    saved(cola);
    row = stock(u"可乐"_s);
    ASSERT_TRUE(row);
    EXPECT_TRUE(Money::fromVariant(row->value(u"kcsl"_s)).isZero());
}

// A stock row left under the same name is updated in place: one row remains, its unit follows the
// item, and the quantity 4 is kept.
TEST_P(ChargeItemsTest, LeftOverStockRowIsTakenOverNotDuplicated)
{
    seed::stock(db(),
        {.xmmc = u"可乐"_s,
            .cplb = u"旧"_s,
            .pyjsm = u"x"_s,
            .dw = u"箱"_s,
            .dj = u"1"_s,
            .kcsl = u"4"_s,
            .kcje = u"4"_s});
    saved(item(u"可乐"_s, 1));
    EXPECT_EQ(count(u"select count(*) from cpkcb where xmmc = '可乐'"_s), 1);
    const auto row = stock(u"可乐"_s);
    EXPECT_EQ(dbText(row->value(u"dw"_s)), u"瓶");
    EXPECT_EQ(Money::fromVariant(row->value(u"kcsl"_s)), Money::fromString(u"4"));
}

// Each use is inserted alone and all three tables are cleared after the check, so every case is
// refused by its own use; the name and the stock row stay as they were.
TEST_P(ChargeItemsTest, RenameIsRefusedWhileTheNameIsInUse)
{
    const struct {
        const char *where;
        QString sql;
    } uses[] = {
        {"open line", u"insert into ftxhmxlsb(fjh, xmmc) values('1', '可乐')"_s},
        {"staged line", u"insert into ftjzmxlsb(fjh, xmmc, iid) values('1', '可乐', 1)"_s},
        {"package item", u"insert into tcszb(tcmc, xmmc) values('套餐', '可乐')"_s},
    };
    TableRow cola = saved(item(u"可乐"_s, 1));
    for (const auto &use : uses) {
        db().exec(use.sql);
        TableRow renamed = cola;
        renamed.set(u"xmmc"_s, u"百事可乐"_s);
        const Outcome result = table().save(renamed);
        EXPECT_EQ(result.status, Outcome::Status::Refused) << use.where;
        EXPECT_EQ(result.text(), u"项目正在使用中，不能修改项目名称！") << use.where;
        EXPECT_EQ(count(u"select count(*) from sfxmb where xmmc = '可乐'"_s), 1) << use.where;
        EXPECT_TRUE(stock(u"可乐"_s)) << use.where;
        for (const QString &t : {u"ftxhmxlsb"_s, u"ftjzmxlsb"_s, u"tcszb"_s})
            db().exec(u"delete from "_s + t);
    }

    // Other edits of an item in use pass.
    db().exec(uses[0].sql);
    cola.set(u"yhhdj"_s, u"6"_s);
    saved(cola);
}

// The rename checks cpkcb for the target name first; the injected failure hits the sfxmb update
// after the stock row was renamed, so both changes must roll back together.
TEST_P(ChargeItemsTest, RenameTakesTheStockRowAlongInOneTransaction)
{
    TableRow cola = saved(item(u"可乐"_s, 1));
    setOnHand(u"可乐"_s, u"7"_s);

    // A stock row of the new name left from a deleted item blocks the rename.
    seed::stock(db(), {.xmmc = u"旧可乐"_s, .kcsl = u"2"_s});
    cola.set(u"xmmc"_s, u"旧可乐"_s);
    EXPECT_EQ(table().save(cola).text(), u"库存中已有该项目名称，不能修改！");
    db().exec(u"delete from cpkcb where xmmc = '旧可乐'"_s);

    // A failure after the stock row was renamed leaves both names as they were.
    cola.set(u"xmmc"_s, u"百事可乐"_s);
    db().failMatching(QRegularExpression(u"^update sfxmb"_s));
    EXPECT_EQ(table().save(cola).text(), u"数据保存失败！");
    db().clearFailure();
    EXPECT_TRUE(stock(u"可乐"_s));
    EXPECT_FALSE(stock(u"百事可乐"_s));

    // The successful rename moves the stock row with its quantity 7 and recomputes the initials on
    // both rows.
    cola = saved(cola);
    EXPECT_EQ(cola.text(u"Pyjsm"_s), u"bskl");
    EXPECT_FALSE(stock(u"可乐"_s));
    const auto row = stock(u"百事可乐"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(Money::fromVariant(row->value(u"kcsl"_s)), Money::fromString(u"7"));
    EXPECT_EQ(dbText(row->value(u"pyjsm"_s)), u"bskl");
}

// Four items get xh 1 to 4; removing the second and fourth renumbers the rest to 1 and 2, and
// table().remove leaves the stock rows in place.
TEST_P(ChargeItemsTest, DeleteRenumbersAndLeavesTheStockRow)
{
    QList<qint64> ids;
    for (const QString &name : {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s})
        ids << saved(item(name, 1)).iid;
    EXPECT_EQ(table().deleteQuestion(table().loadRow(ids[1]).value()), u"您确定要删除项目名称为：乙的记录吗？");
    ASSERT_TRUE(table().remove(ids[1]).ok());
    ASSERT_TRUE(table().remove(ids[3]).ok());
    QStringList order;
    for (const TableRow &r : table().load())
        order << QString::number(r.number(u"xh"_s)) + r.text(u"xmmc"_s);
    EXPECT_EQ(order, (QStringList {u"1甲"_s, u"2丙"_s}));
    EXPECT_TRUE(stock(u"乙"_s));

    // A failure in the renumbering update rolls the delete back, so two items remain.
    db().failMatching(QRegularExpression(u"^update sfxmb set xh"_s));
    EXPECT_EQ(table().remove(ids[0]).text(), u"数据删除失败！");
    db().clearFailure();
    EXPECT_EQ(items(), 2);
}

// Filter fields are positional: name part, initials (matched whole and in either case), dl, then
// xl.
TEST_P(ChargeItemsTest, QueryFiltersAndExport)
{
    saved(item(u"可乐"_s, 1, 0));
    TableRow snack = item(u"可比克"_s);
    snack.set(u"dl"_s, u"厨部"_s);
    snack.set(u"xl"_s, u"小吃"_s);
    snack.set(u"Ygtc"_s, u"0.5"_s);
    saved(snack);
    saved(item(u"雪碧"_s));

    const auto names = [&](const ItemFilter &f) {
        QStringList n;
        for (const TableRow &r : m_items->query(f))
            n << r.text(u"xmmc"_s);
        return n;
    };
    EXPECT_EQ(names({}), (QStringList {u"可乐"_s, u"可比克"_s, u"雪碧"_s}));
    EXPECT_EQ(names({u"可"_s}), (QStringList {u"可乐"_s, u"可比克"_s}));
    EXPECT_EQ(names({{}, u"KL"_s}), QStringList {u"可乐"_s}); // initials in either case
    EXPECT_EQ(names({{}, u"k"_s}), QStringList {}); // whole initials only
    EXPECT_EQ(names({u"可"_s, {}, u"厨部"_s}), QStringList {u"可比克"_s});
    EXPECT_EQ(names({{}, {}, {}, u"饮料"_s}), (QStringList {u"可乐"_s, u"雪碧"_s}));

    // A query with no match exports nothing, not even the header; otherwise the header row comes
    // first, flags render as True or False, a NULL flag as an empty string, and each row ends with
    // an empty column.
    EXPECT_TRUE(m_items->exportRows({u"没有"_s}).isEmpty());
    const TRowDatas rows = m_items->exportRows({u"可"_s});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0],
        (TColDatas {u"序号"_s, u"项目名称"_s, u"大类"_s, u"小类"_s, u"单位"_s, u"成本单价"_s, u"销售单价"_s,
            u"是否参与库存"_s, u"是否参与积分"_s, u"员工提成"_s, u"拼音检索码"_s, QString()}));
    EXPECT_EQ(rows[1],
        (TColDatas {u"1"_s, u"可乐"_s, u"吧台"_s, u"饮料"_s, u"瓶"_s, u"2.5"_s, u"5"_s, u"True"_s, u"False"_s, u"0"_s,
            u"kl"_s, QString()}));
    EXPECT_EQ(rows[2][7], QString()); // never ticked
    EXPECT_EQ(rows[2][9], u"0.5");
}

// checkDelete adds a stock question only when something is on hand.
TEST_P(ChargeItemsTest, QueryWindowDeleteAsksAboutStockAndDeletesBoth)
{
    const TableRow cola = saved(item(u"可乐"_s, 1));
    const TableRow sprite = saved(item(u"雪碧"_s, 1));
    setOnHand(u"雪碧"_s, u"3"_s);

    EXPECT_EQ(m_items->checkDelete(cola).questions, QStringList {u"您确定要删除项目名称为： 可乐记录吗？"_s});
    EXPECT_EQ(m_items->checkDelete(sprite).questions,
        (QStringList {
            u"您确定要删除项目名称为： 雪碧记录吗？"_s, u"项目名称为： 雪碧还有库存数量，您确定要删除吗？"_s}));

    // Stock that came in after the questions is asked about before anything goes.
    setOnHand(u"可乐"_s, u"1"_s);
    Outcome result = m_items->deleteItem(cola.iid, false);
    EXPECT_EQ(result.questions, QStringList {u"项目名称为： 可乐还有库存数量，您确定要删除吗？"_s});
    EXPECT_EQ(items(), 2);

    // A failed cpkcb delete rolls back the item delete too.
    db().failMatching(QRegularExpression(u"^delete from cpkcb"_s));
    EXPECT_EQ(m_items->deleteItem(sprite.iid, true).text(), u"数据删除失败！");
    db().clearFailure();
    EXPECT_EQ(items(), 2);

    ASSERT_TRUE(m_items->deleteItem(sprite.iid, true).ok());
    EXPECT_FALSE(stock(u"雪碧"_s));
    EXPECT_EQ(count(u"select count(*) from sfxmb where xmmc = '雪碧'"_s), 0);
    EXPECT_EQ(count(u"select xh from sfxmb where xmmc = '可乐'"_s), 1); // no renumbering here
}

// A valid percent with no rows fails silently; a cut of exactly 100 passes and 100.5 is refused,
// while a raise of 250 passes. Each passing check asks for confirmation before applying.
TEST_P(ChargeItemsTest, BatchChangeIsCheckedConfirmedAndAllOrNothing)
{
    const struct {
        bool up;
        QString percent;
        std::optional<PriceKind> kind;
        int rows;
        Outcome::Status status;
        QString message;
    } checks[] = {
        {true, u""_s, PriceKind::Sales, 1, Outcome::Status::Refused, u"上调百分比不能为空！"_s},
        {false, u" "_s, PriceKind::Sales, 1, Outcome::Status::Refused, u"下调百分比不能为空！"_s},
        {true, u"5"_s, std::nullopt, 1, Outcome::Status::Refused, u"请选择调整类型！"_s},
        {true, u"1.2.3"_s, PriceKind::Cost, 1, Outcome::Status::Refused, u"上调百分比必须为数字！"_s},
        {false, u"100.5"_s, PriceKind::Cost, 1, Outcome::Status::Refused, u"下调百分比不能大于100！"_s},
        {true, u"5"_s, PriceKind::Sales, 0, Outcome::Status::Silent, {}},
        {false, u"100"_s, PriceKind::Sales, 1, Outcome::Status::Done, {}},
        {true, u"250"_s, PriceKind::Cost, 1, Outcome::Status::Done, {}},
    };
    for (const auto &c : checks) {
        const Outcome r = ChargeItems::checkBatch({c.up, c.percent, c.kind, true}, c.rows);
        EXPECT_EQ(r.status, c.status) << c.percent.toStdString();
        EXPECT_EQ(r.text(), c.message) << c.percent.toStdString();
        if (r.ok()) {
            EXPECT_EQ(r.questions, QStringList {u"您确定要调整查询出来的项目价格吗？"_s});
        }
    }

    // 甲 keeps stock and has cost and sales price 10; 乙 has sales price 10 and no stock row.
    TableRow a = item(u"甲"_s, 1);
    a.set(u"yhhdj"_s, u"10"_s);
    a.set(u"cbdj"_s, u"10"_s);
    a = saved(a);
    TableRow b = item(u"乙"_s);
    b.set(u"yhhdj"_s, u"10"_s);
    b = saved(b);
    const auto price = [&](const QString &column, const QString &name) {
        return Money::fromVariant(
            db().scalar(u"select "_s + column + u" from sfxmb where xmmc = :xmmc"_s, {{u"xmmc"_s, name}}));
    };

    // 10 raised by 5 % is 10.5: rounded half to even it stays 10.
    ASSERT_TRUE(m_items->applyBatch({true, u"5"_s, PriceKind::Sales, true}, {a.iid, b.iid}).ok());
    EXPECT_EQ(price(u"yhhdj"_s, u"甲"_s), Money::fromString(u"10"));
    ASSERT_TRUE(m_items->applyBatch({true, u"5"_s, PriceKind::Sales, false}, {a.iid, b.iid}).ok());
    EXPECT_EQ(price(u"yhhdj"_s, u"乙"_s), Money::fromString(u"10.5"));

    // The cost goes to the stock row as well.
    ASSERT_TRUE(m_items->applyBatch({false, u"20"_s, PriceKind::Cost, false}, {a.iid}).ok());
    EXPECT_EQ(price(u"cbdj"_s, u"甲"_s), Money::fromString(u"8"));
    EXPECT_EQ(Money::fromVariant(stock(u"甲"_s)->value(u"dj"_s)), Money::fromString(u"8"));

    // A failure on the second item leaves the first one unchanged.
    db().failStatement(4); // select a, update a, select b, update b
    EXPECT_EQ(m_items->applyBatch({false, u"100"_s, PriceKind::Sales, true}, {a.iid, b.iid}).text(), u"数据保存失败！");
    db().clearFailure();
    EXPECT_EQ(price(u"yhhdj"_s, u"甲"_s), Money::fromString(u"10.5"));

    // A 100 % cut with rounding brings both prices to zero.
    ASSERT_TRUE(m_items->applyBatch({false, u"100"_s, PriceKind::Sales, true}, {a.iid, b.iid}).ok());
    EXPECT_TRUE(price(u"yhhdj"_s, u"甲"_s).isZero());
    EXPECT_TRUE(price(u"yhhdj"_s, u"乙"_s).isZero());
}

// Instantiates the TEST_P cases of this fixture; without it none of them run.
QUORVEL_BACKENDS(ChargeItemsTest);

} // namespace
