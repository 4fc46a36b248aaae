#pragma once

#include "core/clock.h"
#include "support/apptest.h"

namespace quorvel::test {

// Card vouchers and time reductions written as the counter leaves them, with
// no card left in fkb (refunded or never kept):
//   XH001 C001 王五 13 July 100 → 90      XH002 C002 赵六 14 July 50 → 50
//   XH003 C001 王五 16 July  20 → 16      (bill XH001 has one line, 可乐)
//   reductions: 10 June 张三 10, 1 July 李四 5, 14 July 张小明 30, 14 July zhang 7
class MemberQueryFixture : public AppTest {
protected:
    static QDate day(int month, int d) { return QDate(2026, month, d); }

    void prepare() override
    {
        Clock::set(QDateTime(day(7, 14), QTime(12, 0)));
        voucher(u"XH001", u"C001", u"王五", u"100", u"9", u"90", day(7, 13));
        voucher(u"XH002", u"C002", u"赵六", u"50", u"10", u"50", day(7, 14));
        voucher(u"XH003", u"C001", u"王五", u"20", u"8", u"16", day(7, 16));
        db().exec(QStringLiteral("insert into ftxhmxb(fjh, xmmcbz, sl, yfhdj, zkhje, reallsh, djrq) "
                                 "values('B01', '可乐', 2, 5, 10, 'XH001', :d)"),
            {{QStringLiteral("d"), day(7, 13)}});
        reduction(day(6, 10), u"张三", 10);
        reduction(day(7, 1), u"李四", 5);
        reduction(day(7, 14), u"张小明", 30);
        reduction(day(7, 14), u"zhang", 7);
    }
    void TearDown() override
    {
        Clock::reset();
        AppTest::TearDown();
    }

    void voucher(QStringView xhpzh, QStringView khkh, QStringView khmc, QStringView xhje, QStringView kzk,
        QStringView yhhje, const QDate &on)
    {
        db().exec(QStringLiteral("insert into xhpzhhz(xhpzh, khkh, khmc, xhje, kzk, yhhje, xye, yye, kbz, drq, czy) "
                                 "values(:xhpzh, :khkh, :khmc, :xhje, :kzk, :yhhje, 0, :xhje, '是', :drq, '张三')"),
            {{QStringLiteral("xhpzh"), xhpzh.toString()}, {QStringLiteral("khkh"), khkh.toString()},
                {QStringLiteral("khmc"), khmc.toString()}, {QStringLiteral("xhje"), xhje.toString()},
                {QStringLiteral("kzk"), kzk.toString()}, {QStringLiteral("yhhje"), yhhje.toString()},
                {QStringLiteral("drq"), on}});
    }

    void reduction(const QDate &on, QStringView who, int minutes)
    {
        db().exec(QStringLiteral("insert into xgsjb(bznr, drq, sj, czy, jssj) values('', :drq, :sj, :czy, :jssj)"),
            {{QStringLiteral("drq"), on}, {QStringLiteral("sj"), QDateTime(on, QTime(9, 30))},
                {QStringLiteral("czy"), who.toString()}, {QStringLiteral("jssj"), minutes}});
    }
};

} // namespace quorvel::test
