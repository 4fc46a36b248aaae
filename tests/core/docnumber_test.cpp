/*
 * Tests how document numbers are handed out: a prefix, the date as yyMMdd, the operator id and a
 * serial one past the highest one already used for that day and operator. NextBillNumber only
 * reads the next number, while ReserveBillNumber also moves a counter kept in docnum inside the
 * caller's transaction, so a rolled-back reservation frees its number and a committed one holds
 * it. The counter and the stored bills in zdlshb are both consulted, so numbers stored without a
 * reservation still push the next one past them. nextNumber, reserveNumber and docNumberDate
 * extend the same rule to other document kinds, each with its own table, column and date source.
 * The fixture runs once for each database backend.
 */
#include <atomic>
#include <thread>

#include <QScopeGuard>
#include <QThread>

#include "core/clock.h"
#include "core/docnumber.h"
#include "core/routines.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Fixed business day shared by every test, so the expected numbers carry 261210.
const QDate kDay(2026, 12, 10);

// Database fixture; each test starts from a database that DbTest supplies and QUORVEL_BACKENDS
// runs it on every backend.
class DocNumberTest : public DbTest {
protected:
    // Writes a bill number on the given connection, or on the default one when none is given, so a
    // second PC can store through its own connection.
    void storeBill(const QString &number, Tdbhouse *on = nullptr)
    {
        (on ? *on : db())
            .exec(QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)"), {{QStringLiteral("zdlsh"), number}});
    }
    // Counts counter rows, to show that a plain read reserves nothing.
    qint64 counterRows() { return dbInt(db().scalar(QStringLiteral("select count(*) from docnum"))); }
    // Reserves a bill number and stores it, as opening a rental does.
    QString reserveAndStore(Tdbhouse &on, const QString &userId = QStringLiteral("003"))
    {
        // The reservation and the stored number commit together; leaving the scope without commit
        // would roll both back.
        Transaction tx(on);
        const QString number = ReserveBillNumber(on, userId, kDay);
        storeBill(number, &on);
        tx.commit();
        return number;
    }
};

TEST_P(DocNumberTest, NextBillNumberCountsOnlyTheSameDayAndOperator)
{
    // With no bills yet, the serial starts at 00001.
    EXPECT_EQ(NextBillNumber(db(), QStringLiteral("003"), kDay), QStringLiteral("XH26121000300001"));

    storeBill(QStringLiteral("XH26121000300041"));
    storeBill(QStringLiteral("XH26121000300007"));
    storeBill(QStringLiteral("XH26121100300099")); // next day
    storeBill(QStringLiteral("XH26120900300099")); // day before
    storeBill(QStringLiteral("XH26121000400077")); // another operator
    // Only same-day rows for operator 003 count: the highest is 41, so 42 comes next; the 99s of
    // the neighbouring days and 004's 77 are ignored.
    EXPECT_EQ(NextBillNumber(db(), QStringLiteral("003"), kDay), QStringLiteral("XH26121000300042"));
    // Operator 004 follows its own 77 to 78, and 005 with no bills starts at 00001.
    EXPECT_EQ(NextBillNumber(db(), QStringLiteral("004"), kDay), QStringLiteral("XH26121000400078"));
    EXPECT_EQ(NextBillNumber(db(), QStringLiteral("005"), kDay), QStringLiteral("XH26121000500001"));
    EXPECT_EQ(counterRows(), 0); // reading reserves nothing
}

// As text, XH26121000399999 sorts after XH261210003100000, so only a numeric comparison of serials
// finds 100000 as the highest and hands out 100001.
TEST_P(DocNumberTest, SerialsCompareAsNumbers)
{
    storeBill(QStringLiteral("XH26121000399999"));
    storeBill(QStringLiteral("XH261210003100000"));
    EXPECT_EQ(NextBillNumber(db(), QStringLiteral("003"), kDay), QStringLiteral("XH261210003100001"));
    // Reserving follows the same numeric rule as reading.
    EXPECT_EQ(reserveAndStore(db()), QStringLiteral("XH261210003100001"));
}

TEST_P(DocNumberTest, ReservationAdvancesWithinTheTransaction)
{
    storeBill(QStringLiteral("XH26121000300041"));
    EXPECT_EQ(reserveAndStore(db()), QStringLiteral("XH26121000300042"));
    EXPECT_EQ(reserveAndStore(db()), QStringLiteral("XH26121000300043"));

    // A reservation rolled back hands its number out again.
    {
        // The transaction leaves scope without commit, so its reservation is rolled back.
        Transaction tx(db());
        EXPECT_EQ(ReserveBillNumber(db(), QStringLiteral("003"), kDay), QStringLiteral("XH26121000300044"));
    }
    // The rolled-back 44 is offered again.
    EXPECT_EQ(NextBillNumber(db(), QStringLiteral("003"), kDay), QStringLiteral("XH26121000300044"));

    // A committed reservation counts even before its number is stored.
    {
        Transaction tx(db());
        EXPECT_EQ(ReserveBillNumber(db(), QStringLiteral("003"), kDay), QStringLiteral("XH26121000300044"));
        tx.commit();
    }
    // The committed 44 is counted from docnum even though no bill with it was stored.
    EXPECT_EQ(NextBillNumber(db(), QStringLiteral("003"), kDay), QStringLiteral("XH26121000300045"));

    // Numbers stored without a reservation move the counter past them.
    storeBill(QStringLiteral("XH26121000300050"));
    // Stored 50 outranks the counter's 44, so both reading and reserving continue at 51.
    EXPECT_EQ(NextBillNumber(db(), QStringLiteral("003"), kDay), QStringLiteral("XH26121000300051"));
    EXPECT_EQ(reserveAndStore(db()), QStringLiteral("XH26121000300051"));

    // With no transaction open, reserving is refused with std::logic_error.
    EXPECT_THROW(ReserveBillNumber(db(), QStringLiteral("003"), kDay), std::logic_error);
}

TEST_P(DocNumberTest, TwoPcsReservingAtOnceGetDifferentNumbers)
{
    // The first PC keeps its transaction open while holding its reservation and stored bill.
    Transaction tx(db());
    const QString first = ReserveBillNumber(db(), QStringLiteral("003"), kDay);
    storeBill(first);

    // The second PC reserves and stores on its own connection while the first transaction is still
    // open, and must not be given 00001 again.
    const QString otherNumber = secondPcWhileOpen(tx, [this](Tdbhouse &pc2) { return reserveAndStore(pc2); });
    EXPECT_EQ(first, QStringLiteral("XH26121000300001"));
    EXPECT_EQ(otherNumber, QStringLiteral("XH26121000300002"));
    EXPECT_EQ(dbInt(db().scalar(QStringLiteral("select count(*) from zdlshb"))), 2);
}

// Each kind takes its date either from the session's business date or from the clock, and its
// serial from its own table.
TEST_P(DocNumberTest, OtherKindsFollowTheSameRule)
{
    Session session;
    session.CurrentUserId = QStringLiteral("003");
    session.BusinessDate = QDateTime(QDate(2026, 12, 9), QTime(0, 0));
    // The clock is pinned to a different day from the business date, so the two date sources can
    // be told apart.
    Clock::set(QDateTime(kDay, QTime(10, 30)));
    // Resets the clock on any exit from the test, so later tests see the real time.
    const auto restore = qScopeGuard([] { Clock::reset(); });
    // Top-ups use the business date (the 9th), stock-in uses the clock's day (the 10th).
    EXPECT_EQ(docNumberDate(DocKind::TopUp, session), QDate(2026, 12, 9));
    EXPECT_EQ(docNumberDate(DocKind::StockIn, session), kDay);
    EXPECT_EQ(nextNumber(db(), DocKind::Bill, session), QStringLiteral("XH26121000300001"));

    struct Case {
        DocKind kind;
        QString first;
        QString stored;
        QString next;
    };
    // Top-ups carry a four-digit serial: after 9999 the next is 10000, widening the number as the
    // bill serial widens past 99999.
    const Case cases[] = {
        {DocKind::TopUp, QStringLiteral("CZ2612090030001"), QStringLiteral("CZ2612090039999"),
            QStringLiteral("CZ26120900310000")},
        {DocKind::StockIn, QStringLiteral("RK26121000300001"), QStringLiteral("RK26121000300041"),
            QStringLiteral("RK26121000300042")},
        {DocKind::StockOut, QStringLiteral("CK26121000300001"), QStringLiteral("CK26121000300041"),
            QStringLiteral("CK26121000300042")},
    };
    for (const Case &c : cases) {
        const DocNumberKind &k = docNumberKind(c.kind);
        // Kinds whose table does not exist in this database are skipped rather than failed.
        if (!db().tableExists(k.table))
            continue; // its table comes with its subsystem
        EXPECT_EQ(nextNumber(db(), c.kind, session), c.first);
        db().exec(
            QStringLiteral("insert into %1(%2) values(:n)").arg(k.table, k.column), {{QStringLiteral("n"), c.stored}});
        EXPECT_EQ(nextNumber(db(), c.kind, session), c.next);
        Transaction tx(db());
        // With nothing else reserved, a reservation returns what nextNumber just showed.
        EXPECT_EQ(reserveNumber(db(), c.kind, session), c.next);
        tx.commit();
    }
}

// Instantiates the fixture once per database backend.
QUORVEL_BACKENDS(DocNumberTest);

} // namespace
