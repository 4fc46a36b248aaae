/*
 * Tests the Waiters table over fwydjb. Saving trims the name, numbers new rows in entry order
 * through xh, derives initials into Pyjsm and stores a missing age as 0. It also refuses empty or
 * duplicate names and ages that are not whole numbers, and deleting renumbers the remaining rows.
 * The fixture builds Waiters on db() in prepare, and saved stores a row and returns it as stored.
 */
#include "masterdata/masterdatatest.h"
#include "masterdata/waiters.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class WaitersTest : public MasterDataTest {
protected:
    void prepare() override { m_waiters = std::make_unique<Waiters>(db()); }

    // Every waiter is female. Without an age the field is an invalid QVariant, which saving turns
    // into 0.
    static TableRow waiter(const QString &name, const QVariant &age = {})
    {
        TableRow r;
        r.set(u"Ygxm"_s, name);
        r.set(u"Ygxb"_s, u"女"_s);
        r.set(u"Nl"_s, age);
        return r;
    }

    TableRow saved(TableRow r) { return MasterDataTest::saved(table(), std::move(r)); }

    TableRows &table() { return m_waiters->table(); }
    qint64 rows() { return count(u"select count(*) from fwydjb"_s); }

    std::unique_ptr<Waiters> m_waiters;
};

TEST_P(WaitersTest, NewStaffAreNumberedAndCompleted)
{
    // The surrounding spaces are trimmed from the name before the initials are derived, so " 张小花 "
    // gives "zxh".
    const TableRow first = saved(waiter(u" 张小花 "_s));
    EXPECT_EQ(first.number(u"xh"_s), 1);
    EXPECT_EQ(first.text(u"Ygxm"_s), u"张小花");
    EXPECT_EQ(first.text(u"Pyjsm"_s), u"zxh");
    EXPECT_TRUE(first.value(u"Nl"_s).isValid());
    EXPECT_EQ(first.number(u"Nl"_s), 0);

    const TableRow second = saved(waiter(u"李四"_s, u"23"_s));
    EXPECT_EQ(second.number(u"xh"_s), 2);
    EXPECT_EQ(second.number(u"Nl"_s), 23);
}

TEST_P(WaitersTest, RefusalsForNewAndEditedRows)
{
    TableRow zhang = saved(waiter(u"张三"_s));
    const TableRow li = saved(waiter(u"李四"_s));

    // An empty name is refused silently, with no message. Each malformed or too-large age gets the
    // same integer message.
    const struct {
        const char *what;
        TableRow row;
        Outcome::Status status;
        QString message;
    } cases[] = {
        {"no name", waiter(u" "_s), Outcome::Status::Silent, {}},
        {"same name", waiter(u"张三"_s), Outcome::Status::Refused, u"服务员姓名相同不能保存！"_s},
        {"age not a number", waiter(u"王五"_s, u"2a"_s), Outcome::Status::Refused, u"年龄必须为整数！"_s},
        {"age with a point", waiter(u"王五"_s, u"2.5"_s), Outcome::Status::Refused, u"年龄必须为整数！"_s},
        {"age too large", waiter(u"王五"_s, u"40000"_s), Outcome::Status::Refused, u"年龄必须为整数！"_s},
    };
    for (const auto &c : cases) {
        TableRow r = c.row;
        const Outcome result = table().save(r);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.text(), c.message) << c.what;
    }
    // None of the refused rows reached the table.
    EXPECT_EQ(rows(), 2);

    // An edit passes the same rules.
    zhang.set(u"Ygxm"_s, u"李四"_s);
    EXPECT_EQ(table().save(zhang).text(), u"服务员姓名相同不能保存！");
    zhang.set(u"Ygxm"_s, QString());
    EXPECT_EQ(table().save(zhang).status, Outcome::Status::Silent);

    // Renaming regenerates the initials, 张大山 giving "zds", while the row keeps xh 1. A cleared age
    // becomes 0 again.
    zhang.set(u"Ygxm"_s, u"张大山"_s);
    zhang.set(u"Nl"_s, QVariant());
    zhang = saved(zhang);
    EXPECT_EQ(zhang.text(u"Pyjsm"_s), u"zds");
    EXPECT_EQ(zhang.number(u"xh"_s), 1);
    EXPECT_EQ(zhang.number(u"Nl"_s), 0);

    TableRow same = li; // saving a row under its own name is no duplicate
    same.set(u"lxfs"_s, u"13800000000"_s);
    saved(same);
}

TEST_P(WaitersTest, TheSameNameFromTwoPcsGetsTheDuplicateMessage)
{
    // The first connection's save runs inside this open transaction while the callback saves the
    // same name through a second connection, pc2. Only one 王五 row survives.
    Transaction first(db());
    saved(waiter(u"王五"_s));
    const Outcome theirs = secondPcSaves(first, [](Tdbhouse &pc2) {
        TableRow row = waiter(u"王五"_s);
        return Waiters(pc2).table().save(row);
    });
    EXPECT_EQ(theirs.text(), u"服务员姓名相同不能保存！");
    EXPECT_EQ(count(u"select count(*) from fwydjb where ygxm = '王五'"_s), 1);
}

TEST_P(WaitersTest, DeleteRenumbersInEntryOrder)
{
    QList<qint64> ids;
    for (const QString &name : {u"甲"_s, u"乙"_s, u"丙"_s})
        ids << saved(waiter(name)).iid;
    EXPECT_EQ(table().deleteQuestion(table().loadRow(ids[1]).value()), u"您确定要删除服务员姓名为：乙的记录吗？");
    ASSERT_TRUE(table().remove(ids[1]).ok());
    QStringList order;
    for (const TableRow &r : table().load())
        order << QString::number(r.number(u"xh"_s)) + r.text(u"Ygxm"_s);
    // Deleting 乙 renumbers 丙 from 3 to 2, and a new waiter then gets 3, one past the highest
    // remaining number.
    EXPECT_EQ(order, (QStringList {u"1甲"_s, u"2丙"_s}));
    EXPECT_EQ(saved(waiter(u"丁"_s)).number(u"xh"_s), 3);
}

QUORVEL_BACKENDS(WaitersTest);

} // namespace
