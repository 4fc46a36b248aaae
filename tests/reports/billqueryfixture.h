#pragma once

#include "frontdesk/checkoutfixture.h"
#include "frontdesk/settlement/checkout.h"

namespace quorvel::test {

// Three bills settled through the checkout on two days by two operators, on
// boats without a tariff so that only the sold items count:
//   13 July, 李四, 现金结帐:      B01 可乐 2×5, reduction 1         = 10, after 9
//   14 July, 张三, 微信:          B02 炒饭 28.5 + 可乐 5, invoice 30 = 33.5
//   14 July, 张三, 现金+赠卷:     B03 可乐 4×5, voucher 2           = 20
// 可乐 is a 吧台 item of class 饮料, 炒饭 a 厨部 item of class 主食; 3 persons each.
class BillQueryFixture : public CheckoutFixture {
protected:
    static QDate day(int d) { return QDate(2026, 7, d); }

    void SetUp() override
    {
        CheckoutFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(QStringLiteral("画舫"));
        for (const char *b : {"B01", "B02", "B03"})
            addBoat(QString::fromLatin1(b), QStringLiteral("画舫"));
        seed::operatorRow(db(), {.dm = QStringLiteral("002"), .loginuser = QStringLiteral("李四")});

        Session other = m_session;
        other.CurrentOperatorName = QStringLiteral("李四");
        other.CurrentUserCode = QStringLiteral("002");
        first = settleOne(other, day(13), QStringLiteral("B01"), {{"可乐", "2", "5"}}, 0, QStringLiteral("1"));
        second = settleOne(m_session, day(14), QStringLiteral("B02"), {{"炒饭", "1", "28.5"}, {"可乐", "1", "5"}}, 1,
            QStringLiteral("0"), QStringLiteral("30"));
        third = settleOne(m_session, day(14), QStringLiteral("B03"), {{"可乐", "4", "5"}}, 10, QStringLiteral("2"));
    }

    struct Sale {
        const char *item, *quantity, *price;
    };

    QString settleOne(const Session &who, const QDate &on, const QString &boat, const QList<Sale> &sales, int method,
        const QString &deduction = QStringLiteral("0"), const QString &invoice = {})
    {
        Clock::set(QDateTime(on, QTime(9, 0)));
        open(boat, QDateTime(on, QTime(9, 0)));
        for (const Sale &s : sales)
            addOpenLine(boat, QString::fromUtf8(s.item), QString::fromLatin1(s.quantity), QString::fromLatin1(s.price));
        Clock::set(QDateTime(on, QTime(10, 0)));
        EXPECT_TRUE(desk(who).stage(boat).ok());
        CheckoutInput in;
        in.methodIndex = method;
        in.deduction = deduction;
        in.invoiceWanted = !invoice.isEmpty();
        in.invoiceAmount = invoice;
        const Result<SettledBill> r = settleCheckout(db(), who, in);
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        return r.value.reallsh;
    }

    QString first, second, third; // bill numbers
};

} // namespace quorvel::test
