/*
 * Seeds the credit-payment tests with two credit units, D01 and D02, boat A01, and bills that a
 * unit signed at checkout. The bills are written directly as rows of the line table ftxhmxb and
 * the header table ftxhhzb. The clock is fixed at kPaid for each test and reset in TearDown, so
 * payments are stamped at that moment. pay wraps payCreditLater for unit D01, and header, money
 * and state read back what a payment wrote.
 */
#pragma once

#include <QDateTime>

#include "core/clock.h"
#include "core/dbvalue.h"
#include "frontdesk/settlement/creditlater.h"
#include "support/apptest.h"
#include "support/seed.h"

namespace quorvel::test {

using namespace Qt::StringLiterals;

inline const QDateTime kSettled(QDate(2026, 3, 1), QTime(21, 30)); // the checkout that signed the bills
inline const QDateTime kPaid(QDate(2026, 4, 2), QTime(10, 15)); // the day the unit pays

// Two credit units and bills signed by them at checkout, written as checkout leaves them.

class CreditFixture : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fixed before any payment runs, so the jzsj and nyf a payment writes follow kPaid.
        Clock::set(kPaid);
        db().exec(u"insert into qddwb(dwbh,dwmc,zkd) values('D01','甲单位',10),('D02','乙单位',10)"_s);
        seed::boat(db(), {.fjh = u"A01"_s, .fjmc = u"一号船"_s});
    }
    void TearDown() override
    {
        // Reset before the base teardown, so no later test sees the fixed clock.
        Clock::reset();
        AppTest::TearDown();
    }

    // A bill signed by a unit at checkout: a bar line of 30 and a kitchen line of 70, 90 after discounts.
    void signedBill(const QString &reallsh, const QString &unit = u"D01"_s)
    {
        // Each line is written with jzfs 签单, khkh set to the unit, the same value in zdlsh and
        // reallsh, and a registration one hour before kSettled.
        const auto line = [&](const QString &item, const QString &dl, const QString &xl, int xsje, int zkhje) {
            db().exec(u"insert into ftxhmxb(Fjh,Zdlsh,Sgdh,Rs,Djsj,Djrq,Czy,Xmmc,Sl,Yfhdj,Xsje,Zkd,Zkhje,Fwy,"
                      "Khkh,Jzfs,Jzsj,dl,xl,jzr,reallsh,bz) values('A01',:r,'S9',3,:djsj,:djrq,'001',:xmmc,1,"
                      ":xsje,:xsje,9,:zkhje,'小王',:khkh,'签单',:jzsj,:dl,:xl,'kwd',:r,'')"_s,
                {{u"r"_s, reallsh}, {u"djsj"_s, kSettled.addSecs(-3600)}, {u"djrq"_s, kSettled.date()},
                    {u"xmmc"_s, item}, {u"xsje"_s, xsje}, {u"zkhje"_s, zkhje}, {u"khkh"_s, unit}, {u"jzsj"_s, kSettled},
                    {u"dl"_s, dl}, {u"xl"_s, xl}});
        };
        // Kitchen line: 70 sold, 63 after discount. The bar line below is 30 sold, 27 after
        // discount.
        line(u"炒饭"_s, u"厨部"_s, u"主食"_s, 70, 63);
        line(u"可乐"_s, u"吧台"_s, u"饮料"_s, 30, 27);
        // Header totals match the two lines: xsje 30 + 70 = 100, zkhje 27 + 63 = 90, btje 27 from
        // the bar line and cbje 63 from the kitchen line. nyf carries the year and month of
        // kSettled.
        db().exec(u"insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,"
                  "cbje,qtje,lsxje,zjje,Sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf) values('A01','一号船',:r,'S9',3,"
                  ":djsj,:djrq,'001',0,100,10,90,'小王',:khkh,27,63,0,0,0,0,0,'签单',:jzsj,'kwd',:r,'202603')"_s,
            {{u"r"_s, reallsh}, {u"djsj"_s, kSettled.addSecs(-3600)}, {u"djrq"_s, kSettled.date()}, {u"khkh"_s, unit},
                {u"jzsj"_s, kSettled}});
    }

    Result<SettledBill> pay(Tdbhouse &on, const QString &reallsh, int method, const QString &deduction = u"0"_s,
        bool invoice = false, const QString &invoiceAmount = {})
    {
        // The unit is always D01, whichever bill is paid.
        return payCreditLater(on, m_session,
            {.reallsh = reallsh,
                .unitCode = u"D01"_s,
                .methodIndex = method,
                .deduction = deduction,
                .invoiceWanted = invoice,
                .invoiceAmount = invoiceAmount});
    }
    Row header(const QString &reallsh)
    {
        // Gives an empty Row when no header has that reallsh, so callers read null values instead
        // of failing.
        return db().selectOne(u"select * from ftxhhzb where reallsh= :r"_s, {{u"r"_s, reallsh}}).value_or(Row());
    }
    QString money(const Row &r, const char *column)
    {
        // Two decimals, so 90 reads as 90.00.
        return Money::fromVariant(r.value(QLatin1String(column))).toString(2);
    }
    // Everything a payment may touch, for comparing before and after.
    QString state()
    {
        QString out;
        // Headers first, then lines, each in iid order. Every column is joined with '|' and each
        // row ends with a newline, so any write to either table changes the text.
        for (const char *sql : {"select * from ftxhhzb order by iid", "select * from ftxhmxb order by iid"})
            for (const Row &r : db().select(QString::fromLatin1(sql))) {
                for (int i = 0; i < r.count(); ++i)
                    out += dbText(r.value(i)) + u'|';
                out += u'\n';
            }
        return out;
    }
};

} // namespace quorvel::test
