/*
 * Tests the Tdbhouse connection wrapper on each backend against a scratch table that the fixture
 * creates. The cases cover nested Transaction guards and their rollback to savepoints, tryExec
 * refusals that let a transaction go on, and error texts that name the SQL but never the values.
 * Others cover date ranges and time zones, number and money handling, LIKE helpers, identity
 * allocation, and lock waits and lost connections using a second connection from the fixture. Two
 * SQLite-only tests at the end open the database file directly.
 */
#include <thread>

#include <QThread>
#include <QTimeZone>

#include "core/tdbhouse.h"
#include "support/otherpc.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Adds a scratch table to DbTest's database for each test; stamp is timestamp(0) on Postgres and
// text otherwise.
class TdbhouseTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // When the base setup skipped or failed, db() is not fit to use, so the table is not
        // created.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().exec(QStringLiteral("create table scratch (k integer primary key, v varchar(20), amount numeric(19,4), "
                                 "n integer, stamp %1)")
                      .arg(db().isPostgres() ? QStringLiteral("timestamp(0)") : QStringLiteral("text")));
    }
    qint64 count() { return dbInt(db().scalar(QStringLiteral("select count(*) from scratch"))); }
    // Writes through another connection when one is given, otherwise through db(); v is always
    // "row".
    void insert(int k, Tdbhouse *on = nullptr)
    {
        (on ? *on : db())
            .exec(QStringLiteral("insert into scratch(k, v) values(:k, :v)"),
                {{QStringLiteral("k"), k}, {QStringLiteral("v"), QStringLiteral("row")}});
    }
};

TEST_P(TdbhouseTest, FailedLastWriteLeavesNothingWithNestedGuards)
{
    try {
        Transaction outer(db());
        insert(1);
        {
            Transaction inner(db());
            insert(2);
            inner.commit();
        }
        // The second statement from here on fails, so insert(3) succeeds and insert(4) throws.
        db().failStatement(2);
        insert(3);
        insert(4); // fails
        outer.commit();
        FAIL() << "the injected failure did not throw";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.driverMessage().contains(QStringLiteral("injected")));
    }
    // The outer guard was never committed, so rows 1 to 3, including the inner guard's committed
    // row 2, are all gone.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(), 0);
}

TEST_P(TdbhouseTest, CommitAfterCaughtFailureThrowsAndStoresNothing)
{
    {
        Transaction tx(db());
        insert(1);
        EXPECT_THROW(insert(1), DbError); // a real refusal: duplicate key
        // After a refused statement inside the guard, committing throws as well, and row 1 is not
        // kept.
        EXPECT_THROW(tx.commit(), DbError);
    }
    EXPECT_EQ(count(), 0);
    // The connection is usable afterwards.
    Transaction tx(db());
    insert(5);
    tx.commit();
    EXPECT_EQ(count(), 1);
}

TEST_P(TdbhouseTest, InnerGuardRollsBackAlone)
{
    Transaction outer(db());
    insert(1);
    {
        Transaction inner(db());
        insert(2);
    } // not committed: back to the savepoint
    outer.commit();
    EXPECT_EQ(count(), 1);
}

TEST_P(TdbhouseTest, TryExecLetsTheTransactionGoOn)
{
    {
        Transaction tx(db());
        insert(1);
        int affected = -1;
        // A duplicate key makes tryExec return false instead of throwing, and the transaction
        // stays usable for the next statements.
        EXPECT_FALSE(db().tryExec(QStringLiteral("insert into scratch(k) values(1)")));
        EXPECT_TRUE(db().tryExec(QStringLiteral("insert into scratch(k) values(2)"), {}, &affected));
        EXPECT_EQ(affected, 1);
        insert(3);
        tx.commit();
    }
    EXPECT_EQ(count(), 3);
}

TEST_P(TdbhouseTest, ErrorsNameTheSqlButNeverTheValues)
{
    // Whichever statement throws first, its text must not contain the bound value, while sql()
    // still shows the statement.
    try {
        db().exec(QStringLiteral("insert into scratch(k, v) values(:k, :v)"),
            {{QStringLiteral("k"), QStringLiteral("not a number")},
                {QStringLiteral("v"), QStringLiteral("secret123")}});
        db().exec(QStringLiteral("insert into no_such_table(k) values(:pw)"),
            {{QStringLiteral("pw"), QStringLiteral("secret123")}});
        FAIL();
    } catch (const DbError &e) {
        EXPECT_FALSE(e.text().contains(QStringLiteral("secret123")));
        EXPECT_TRUE(e.sql().contains(QStringLiteral("insert into")));
    }
}

TEST_P(TdbhouseTest, DateRangeFindsTheLastSecondOfTheDay)
{
    const QDateTime late(QDate(2026, 12, 10), QTime(23, 59, 59));
    db().exec(QStringLiteral("insert into scratch(k, stamp) values(1, :t)"), {{QStringLiteral("t"), late}});
    db().exec(QStringLiteral("insert into scratch(k, stamp) values(2, :t)"),
        {{QStringLiteral("t"), QDateTime(QDate(2026, 12, 11), QTime(0, 0, 0))}});
    // The range runs from the day's start up to, but not including, the next day's start, so
    // 23:59:59 is found and midnight of the 11th is not.
    const Rows rows = db().select(QStringLiteral("select k, stamp from scratch where stamp >= :d1 and stamp < :d2"),
        {{QStringLiteral("d1"), QDate(2026, 12, 10)}, {QStringLiteral("d2"), QDate(2026, 12, 10).addDays(1)}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(dbInt(rows[0].value(QStringLiteral("k"))), 1);
    EXPECT_EQ(dbDateTime(rows[0].value(QStringLiteral("stamp"))), late);
    EXPECT_EQ(dbText(rows[0].value(QStringLiteral("stamp"))), QStringLiteral("2026-12-10 23:59:59"));
}

TEST_P(TdbhouseTest, TimesReadBackUnchangedInAnotherTimeZone)
{
    const QByteArray oldTz = qgetenv("TZ");
    // TZ is changed for the write and read and restored before the check, so later tests run in
    // the original zone.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    const QDateTime t(QDate(2026, 3, 1), QTime(8, 30, 15));
    db().exec(QStringLiteral("insert into scratch(k, stamp) values(1, :t)"), {{QStringLiteral("t"), t}});
    const QVariant v = db().scalar(QStringLiteral("select stamp from scratch where k = 1"));
    const QDateTime back = dbDateTime(v);
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
    EXPECT_EQ(back, t);
}

TEST_P(TdbhouseTest, NumbersReadBackAlikeOnBothBackends)
{
    db().exec(QStringLiteral("insert into scratch(k, amount, n) values(1, :a, :n)"),
        {{QStringLiteral("a"), QVariant::fromValue(Money::fromString(u"30"))}, {QStringLiteral("n"), 7}});
    // A text amount and a bool are bound: the bool reads back as 1.
    db().exec(QStringLiteral("insert into scratch(k, amount, n) values(2, :a, :n)"),
        {{QStringLiteral("a"), QStringLiteral("0.1")}, {QStringLiteral("n"), true}});
    const auto r = db().selectOne(QStringLiteral("select amount, n from scratch where k = 1"));
    ASSERT_TRUE(r);
    EXPECT_EQ(Money::fromVariant(r->value(QStringLiteral("amount"))).toPlainString(), u"30");
    EXPECT_EQ(dbInt(r->value(QStringLiteral("n"))), 7);
    EXPECT_EQ(dbInt(db().scalar(QStringLiteral("select n from scratch where k = 2"))), 1);
    // Many small amounts add up exactly.
    for (int k = 3; k < 103; ++k)
        db().exec(QStringLiteral("insert into scratch(k, amount) values(:k, :a)"),
            {{QStringLiteral("k"), k}, {QStringLiteral("a"), QStringLiteral("0.1")}});
    // Row 2 and rows 3 to 102 each hold 0.1, so the 101 rows sum to exactly 10.1; k > 1 leaves out
    // row 1's 30.
    const QVariant sum = db().scalar(QStringLiteral("select ") + db().moneySumSql(QStringLiteral("amount"))
        + QStringLiteral(" from scratch where k > 1"));
    EXPECT_EQ(Tdbhouse::moneySum(sum).toPlainString(), u"10.1");
    // An aggregate over no rows reads as 0.
    EXPECT_EQ(Tdbhouse::moneySum(db().scalar(QStringLiteral("select ") + db().moneySumSql(QStringLiteral("amount"))
                                     + QStringLiteral(" from scratch where k < 0")))
                  .raw(),
        0);
}

TEST_P(TdbhouseTest, NamedPlaceholderUsedTwice)
{
    insert(4);
    // Both uses of :x take 3, so the query matches k = 3 or k = 4, and only row 4 exists.
    EXPECT_EQ(dbInt(db().scalar(QStringLiteral("select count(*) from scratch where k = :x or k = :x + 1"),
                  {{QStringLiteral("x"), 3}})),
        1);
}

TEST_P(TdbhouseTest, LikeMatchesAsciiInEitherCase)
{
    db().exec(QStringLiteral("insert into scratch(k, v) values(1, 'zhs'), (2, 'ZHSB'), (3, 'abc')"));
    // "Zh%" matches zhs and ZHSB in either case but not abc, giving 2.
    const auto n = dbInt(db().scalar(QStringLiteral("select count(*) from scratch where ")
            + db().likeNoCase(QStringLiteral("v"), QStringLiteral("p")),
        {{QStringLiteral("p"), QStringLiteral("Zh%")}}));
    EXPECT_EQ(n, 2);
}

TEST_P(TdbhouseTest, AllocatedIdsAreNeverTakenByLaterInserts)
{
    db().exec(QStringLiteral("create table ids (iid %1, v integer)")
                  .arg(db().isPostgres() ? QStringLiteral("integer generated by default as identity primary key")
                                         : QStringLiteral("integer primary key autoincrement")));
    db().exec(QStringLiteral("insert into ids(v) values(1)"));
    // Two allocations give increasing ids that the table's own identity must not hand out later.
    const qint64 a = db().allocateId(QStringLiteral("ids"));
    const qint64 b = db().allocateId(QStringLiteral("ids"));
    EXPECT_GT(b, a);
    db().exec(QStringLiteral("insert into ids(iid, v) values(:i, 2)"), {{QStringLiteral("i"), a}});
    db().exec(QStringLiteral("insert into ids(iid, v) values(:i, 3)"), {{QStringLiteral("i"), b + 5}});
    db().resyncIdentity(QStringLiteral("ids"));
    db().exec(QStringLiteral("insert into ids(v) values(4)"));
    EXPECT_GT(dbInt(db().scalar(QStringLiteral("select iid from ids where v = 4"))), b + 5);
    // A name that is not a plain table name is refused with DbError and not run.
    EXPECT_THROW(db().allocateId(QStringLiteral("ids; drop table ids")), DbError);
}

TEST_P(TdbhouseTest, LikePrefixTakesTypedWildcardsLiterally)
{
    db().exec(
        QStringLiteral("insert into scratch(k, v) values(1, 'ab'), (2, 'a_b'), (3, 'a%b'), (4, 'A\\b'), (5, 'xa')"));
    struct Case {
        const char *typed;
        QList<qint64> found;
    };
    // The typed % and _ match only themselves: "A_" finds only a_b, and "%" finds nothing, since
    // no value starts with a literal %; an empty prefix matches all five rows.
    for (const Case &c : {Case {"a", {1, 2, 3, 4}}, Case {"A_", {2}}, Case {"a%", {3}}, Case {"%", {}}, Case {"_", {}},
             Case {"a\\", {4}}, Case {"a\\b", {4}}, Case {"", {1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(c.typed);
        QList<qint64> keys;
        for (const Row &r : db().select(QStringLiteral("select k from scratch where ")
                     + db().likeNoCase(QStringLiteral("v"), QStringLiteral("p")) + QStringLiteral(" order by k"),
                 {{QStringLiteral("p"), Tdbhouse::likePrefix(QString::fromUtf8(c.typed))}}))
            keys << dbInt(r.value(0));
        EXPECT_EQ(keys, c.found);
    }
}

// Another PC keeps its lock past the wait: the operation fails as busy and
// stores nothing, and works once the other PC is done.
TEST_P(TdbhouseTest, ALockHeldPastTheWaitIsBusy)
{
    db().setLockTimeout(200);
    {
        OtherPcWriting other(secondConnection(), QStringLiteral("scratch"));
        try {
            Transaction tx(db());
            insert(1);
            tx.commit();
            ADD_FAILURE() << "the write did not wait for the other PC";
        } catch (const DbError &e) {
            // Busy maps to the operator message asking to try again later.
            EXPECT_EQ(e.kind(), DbError::Kind::Busy) << e.text().toStdString();
            EXPECT_EQ(e.operatorText(QStringLiteral("失败")), u"数据库正忙，请稍后再试！");
        }
        // No refusal of the statement itself, so tryExec does not swallow it.
        EXPECT_THROW(db().tryExec(QStringLiteral("insert into scratch(k) values(2)")), DbError);
    }
    // The failed write stored nothing, and with the other PC gone the next insert works.
    EXPECT_EQ(count(), 0);
    insert(3);
    EXPECT_EQ(count(), 1);
}

TEST_P(TdbhouseTest, ADroppedConnectionFailsOnceAndIsOpenedAgain)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "an embedded database has no connection to lose";
    auto admin = secondConnection();
    // An unusual timeout lets the check after the reconnect prove that the session settings were
    // applied again.
    db().setLockTimeout(1234);
    insert(1);

    // Statements between the loss and the end of their transaction all fail;
    // none of them may reconnect and carry on without the first ones.
    try {
        Transaction tx(db());
        insert(2);
        // The admin connection ends db()'s session from the server side while the transaction is
        // open.
        dropConnection(db(), *admin);
        for (int k : {3, 4}) {
            try {
                insert(k);
                ADD_FAILURE() << "stored on a dropped connection";
            } catch (const DbError &e) {
                EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.text().toStdString();
                EXPECT_EQ(e.operatorText(QString()), u"数据库连接已断开，请重试！");
            }
        }
        tx.commit();
        ADD_FAILURE() << "committed on a dropped connection";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.text().toStdString();
    }
    EXPECT_EQ(count(), 1); // on a new session, with the schema and settings of the old one
    EXPECT_EQ(db().scalar(QStringLiteral("show lock_timeout")).toString(), u"1234ms");

    // Outside a transaction: the one statement fails, the next one runs.
    dropConnection(db(), *admin);
    // Outside a transaction the first statement after the loss fails once; the insert after it
    // runs on a new session.
    EXPECT_THROW(count(), DbError);
    insert(5);
    EXPECT_EQ(count(), 2);
}

QUORVEL_BACKENDS(TdbhouseTest);

// Two connections to one SQLite file: the second writer blocks until the first commits and then
// succeeds.
TEST(TdbhouseSqlite, SecondWriterWaitsAndSucceeds)
{
    TestDatabase database(Backend::Sqlite);
    auto first = database.connect();
    first->exec(QStringLiteral("create table scratch (k integer primary key)"));
    Transaction tx(*first);
    first->exec(QStringLiteral("insert into scratch(k) values(1)"));

    std::atomic<bool> secondDone {false};
    QString secondError;
    // secondError is written only in the thread and read after join(), which orders the two.
    std::thread other([&] {
        try {
            auto second = database.connect();
            Transaction tx2(*second);
            second->exec(QStringLiteral("insert into scratch(k) values(2)"));
            tx2.commit();
        } catch (const DbError &e) {
            secondError = e.text();
        }
        secondDone = true;
    });
    // After 300 ms the second writer must still be waiting, since the first transaction is open.
    QThread::msleep(300);
    EXPECT_FALSE(secondDone.load()); // waiting for the first writer
    tx.commit();
    other.join();
    EXPECT_TRUE(secondError.isEmpty()) << secondError.toStdString();
    EXPECT_EQ(dbInt(first->scalar(QStringLiteral("select count(*) from scratch"))), 2);
}

TEST(TdbhouseSqlite, UnopenableFileGivesAClearError)
{
    // Opening a file under a directory that cannot exist throws DbError.
    EXPECT_THROW(Tdbhouse::openSqlite(QStringLiteral("/proc/no/such/dir/x.sqlite")), DbError);
}

} // namespace
