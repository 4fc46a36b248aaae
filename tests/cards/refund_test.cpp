#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cards/refund.h"
#include "cards/refundpasswordfixture.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class RefundTest : public CardCounterTest {
protected:
    Result<RefundDone> refund(const QString &number, const QString &password = {})
    {
        return refundCard(db(), m_session, cipher(), {number, password});
    }
    qint64 rowsOf(const QString &table, const QString &khkh)
    {
        return count(u"select count(*) from %1 where khkh = :k"_s.arg(table), {{u"k"_s, khkh}});
    }
};

// The card, its loss flag, its issue record and its issue voucher go; its
// top-up vouchers and every other card stay; the refund row holds the balance.
TEST_P(RefundTest, RemovesTheCardAndRecordsItsBalance)
{
    addCard(u"C1"_s, u"金卡"_s, u"123"_s, u"87.5"_s);
    addCard(u"C2"_s, u"金卡"_s, u"123"_s);
    const auto done = refund(u"C1"_s, u"123"_s);
    ASSERT_TRUE(done.ok()) << done.text().toStdString();
    EXPECT_EQ(done.text(), u"退卡完成!应退金额为：87.5"_s);
    EXPECT_EQ(done.value.amount, Money::fromString(u"87.5"));

    for (const char *table : {"fkb", "gsb", "bkpzh"})
        EXPECT_EQ(rowsOf(QString::fromLatin1(table), u"C1"_s), 0) << table;
    EXPECT_EQ(count(u"select count(*) from czpzb where khkh = 'C1' and fkbz = '是'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from czpzb where khkh = 'C1' and fkbz = '否'"_s), 1);
    EXPECT_EQ(rowsOf(u"fkb"_s, u"C2"_s), 1);
    EXPECT_EQ(rowsOf(u"czpzb"_s, u"C2"_s), 2);

    const auto row = db().selectOne(u"select khkh, khmc, tkje, tkrq, czy from tkb"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(dbText(row->value(u"khkh"_s)), u"C1");
    EXPECT_EQ(dbText(row->value(u"khmc"_s)), u"李四");
    EXPECT_EQ(Money::fromVariant(row->value(u"tkje"_s)), Money::fromString(u"87.5"));
    EXPECT_EQ(dbDateTime(row->value(u"tkrq"_s)), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    EXPECT_EQ(dbText(row->value(u"czy"_s)), u"张三");
}

TEST_P(RefundTest, ARefundOfAnEmptyCardRecordsZero)
{
    addCard(u"C1"_s, u"普通卡"_s, u"888"_s, u"0"_s);
    const auto done = refund(u"C1"_s);
    ASSERT_TRUE(done.ok()) << done.text().toStdString();
    EXPECT_EQ(done.text(), u"退卡完成!应退金额为：0"_s);
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select tkje from tkb"_s)), Money());
}

TEST_P(RefundTest, UnknownAndLostCardsAreRefusedWithoutWriting)
{
    addCard(u"C1"_s, u"金卡"_s, u"123"_s, u"120"_s, /*lost*/ true);
    const QStringList before = snapshot();
    EXPECT_EQ(refund(u"C9"_s, u"123"_s).text(), refundtext::noCard());
    const auto lost = refund(u"C1"_s, u"123"_s);
    EXPECT_FALSE(lost.ok());
    EXPECT_EQ(lost.text(), refundtext::lost());
    EXPECT_EQ(snapshot(), before);
}

// The refund row is the last write: when it fails, the deletes before it are
// undone with it and the card is whole.
TEST_P(RefundTest, AFailedRefundRecordLeavesTheCardWhole)
{
    addCard(u"C1"_s, u"金卡"_s, u"123"_s);
    const QStringList before = snapshot();
    db().failMatching(QRegularExpression(u"insert into tkb"_s));
    const auto done = refund(u"C1"_s, u"123"_s);
    db().clearFailure();
    EXPECT_FALSE(done.ok());
    EXPECT_EQ(done.text(), refundtext::failed());
    EXPECT_EQ(snapshot(), before);
}

// Two PCs refund the same card at once: the second waits for the first and
// then finds no card, so the balance is paid out once.
TEST_P(RefundTest, OfTwoPcsRefundingOneCardOnlyOnePaysOut)
{
    addCard(u"C1"_s, u"金卡"_s, u"123"_s);
    Transaction first(db());
    ASSERT_TRUE(refund(u"C1"_s, u"123"_s).ok());
    const Outcome second = secondPcWhileOpen(first, [this](Tdbhouse &pc2) -> Outcome {
        return refundCard(pc2, m_session, cipher(), {u"C1"_s, u"123"_s});
    });
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.text(), refundtext::noCard());
    EXPECT_EQ(count(u"select count(*) from tkb"_s), 1);
}

QUORVEL_BACKENDS(RefundTest);

} // namespace
