/*
 * Gives each arrears-payment test a seeded database, a fixed clock and a session for 小张, plus
 * helpers to pay and inspect bill Q001. SetUp runs DbTest::SetUp first and stops if that skipped
 * or failed; TearDown resets the clock. addArrearsBill writes the bill's two lines and its header.
 * startOver clears the bill with its voucher and points rows and writes it again, and pay submits
 * the payment through payArrearsLater on the fixture's connection or on a second one. startOver
 * leaves card balances and points alone, so tests restore those themselves.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/cardcipher.h"
#include "core/clock.h"
#include "core/dbvalue.h"
#include "core/session.h"
#include "frontdesk/settlement/arrearslater.h"
#include "support/seed.h"
#include "support/testdb.h"

namespace quorvel::test {

// One arrears bill "Q001" of boat A01, settled yesterday by 老李: a drink of 50 that may
// be discounted and earns points, and a dish of 50 that does neither. Cards: "C1" of a
// type with password, discount 8 and points rate 10, balance 100; "C2" of a type
// without password or discount.
class ArrearsFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped backend or a failed base setup leaves no database to seed.
        if (IsSkipped() || HasFatalFailure())
            return;
        using namespace Qt::StringLiterals;
        // With the clock fixed, the settlement time a payment writes can be compared with
        // Clock::now exactly. TearDown resets the clock so later tests see real time again.
        Clock::set(QDateTime(QDate(2026, 5, 12), QTime(15, 30)));
        m_session.CurrentOperatorName = u"小张"_s;
        m_session.BusinessDate = QDateTime(QDate(2026, 5, 12), QTime(0, 0));
        // Clearing dycsb first leaves exactly one row in it.
        db().exec(u"delete from dycsb"_s);
        db().exec(u"insert into dycsb(gsmc, dz) values('青湖游船', '欢迎再来')"_s);
        // 可乐 at a price of 5 makes the bill's 10 units a line of 50.
        seed::item(db(),
            {.xmmc = u"可乐"_s,
                .dl = u"吧台"_s,
                .xl = u"饮料"_s,
                .price = u"5"_s,
                .points = true,
                .discountable = true});
        seed::item(db(),
            {.xmmc = u"炒饭"_s,
                .dl = u"厨部"_s,
                .xl = u"主食"_s,
                .price = u"50"_s,
                .points = false,
                .discountable = false});
        seed::cardType(db(), {.klx = u"金卡"_s, .sfymm = true, .sfczk = true, .jfl = u"10"_s, .zk = u"8"_s});
        seed::cardType(db(), {.klx = u"普卡"_s, .sfymm = false, .sfczk = false, .jfl = u"0"_s, .zk = u"10"_s});
        // The password is stored locked by m_cipher, so a payment given "123" and the same cipher
        // matches it. C2's empty password goes with a type that asks for none.
        seed::card(db(),
            {.khkh = u"C1"_s,
                .khmc = u"王先生"_s,
                .mm = m_cipher.lock(u"123"_s),
                .ye = u"100"_s,
                .kbz = u"是"_s,
                .klx = u"金卡"_s,
                .kdhzjf = u"0"_s});
        seed::card(db(),
            {.khkh = u"C2"_s,
                .khmc = u"李女士"_s,
                .mm = u""_s,
                .ye = u"30"_s,
                .kbz = u"否"_s,
                .klx = u"普卡"_s,
                .kdhzjf = u"0"_s});
        addArrearsBill(u"Q001"_s);
    }
    void TearDown() override
    {
        Clock::reset();
        DbTest::TearDown();
    }

    void addArrearsBill(const QString &reallsh)
    {
        using namespace Qt::StringLiterals;
        const QDateTime opened(QDate(2026, 5, 11), QTime(10, 0));
        // djrq is the opening day at midnight, while djsj keeps the opening time.
        const Params common {{u"r"_s, reallsh}, {u"djsj"_s, opened}, {u"djrq"_s, QDateTime(opened.date(), QTime())}};
        // Two lines of 50 each, 可乐 ×10 under 吧台 and 炒饭 ×1 under 厨部. Both are already marked 欠款结帐
        // by 老李 at discount 10 with zkhje equal to xsje.
        for (const auto &[xl, item, sl, dl, cls] :
            {std::tuple {1, u"可乐"_s, 10, u"吧台"_s, u"饮料"_s}, std::tuple {2, u"炒饭"_s, 1, u"厨部"_s, u"主食"_s}}) {
            Params p = common;
            p.insert(u"xl"_s, QString::number(xl));
            p.insert(u"item"_s, item);
            p.insert(u"sl"_s, sl);
            p.insert(u"dl"_s, dl);
            p.insert(u"iid"_s, ++m_lineId); // the open line's id, copied at settlement
            db().exec(u"insert into ftxhmxb(xh,fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,sl,yfhdj,xsje,zkd,"
                      "zkhje,fwy,jzfs,jzsj,dl,xl,jzr,bz,iid) values(1,'A01','一号',:r,'S-9',:r,3,:djsj,:djrq,'admin',"
                      ":item,:sl,5,50,10,50,'小王','欠款结帐',:djsj,:dl,:xl,'老李','',:iid)"_s,
                p);
        }
        // The header totals the lines: xsje and zkhje 100, btje and cbje 50 each, qtje 0, khkh
        // empty and sfybz 否.
        db().exec(u"insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,"
                  "jzfs,jzsj,jzr,reallsh,nyf,sfybz,scsj) values('A01','一号',:r,'S-9',3,:djsj,:djrq,'admin',100,10,"
                  "100,'小王','',50,50,0,'欠款结帐',:djsj,'老李',:r,'202605','否','10:00')"_s,
            common);
    }

    // The bill unpaid again, with no voucher or points row left, for the next case of a table.
    void startOver()
    {
        using namespace Qt::StringLiterals;
        // fkb is not in the list, so a balance or points total that a payment changed stays
        // changed.
        for (const QString &table : {u"ftxhmxb"_s, u"ftxhhzb"_s, u"xhpzhhz"_s, u"xfjfhzb"_s})
            db().exec(u"delete from "_s + table);
        addArrearsBill(u"Q001"_s);
    }

    Result<ArrearsPayment> pay(int method, const QString &deduction = QStringLiteral("0"), const QString &card = {},
        const QString &password = {}, Tdbhouse *on = nullptr)
    {
        ArrearsPaymentInput in;
        in.reallsh = QStringLiteral("Q001");
        in.methodIndex = method;
        in.deduction = deduction;
        in.cardNumber = card;
        in.password = password;
        in.branchCode = QStringLiteral("01");
        // Uses the connection in on when one is given, else the fixture's, always with branch code
        // "01".
        return payArrearsLater(on ? *on : db(), m_session, &m_cipher, in);
    }

    Row header(const QString &reallsh = QStringLiteral("Q001"))
    {
        const auto h = db().selectOne(
            QStringLiteral("select * from ftxhhzb where reallsh= :r"), {{QStringLiteral("r"), reallsh}});
        // A missing header fails the test but returns an empty Row, so the caller's checks still
        // run and report.
        EXPECT_TRUE(h.has_value());
        return h.value_or(Row());
    }
    QString text(const QString &sql) { return dbText(db().scalar(sql)); }
    Money amount(const QString &sql) { return Money::fromVariant(db().scalar(sql)); }
    qint64 count(const QString &sql) { return dbInt(db().scalar(sql)); }

    Session m_session;
    // Starts at 100 and only grows, so every line the fixture writes, including those written
    // again after startOver, gets a fresh iid.
    int m_lineId = 100;
    CardCipher m_cipher {QStringLiteral("abc")};
};

} // namespace quorvel::test
