#pragma once

#include "core/tdbhouse.h"

namespace quorvel::test {

// Seven settled bill headers, written in an order that is not the date's: days
// 14, 13, 14, 13, 15, 14, 13 of July 2026, so the daily list orders them
// differently from the bill list and three share each of two days. Operators
// alternate 张三 and 李四; bill k (1..7) sold k yuan.
inline void insertPagedHeaders(Tdbhouse &db)
{
    const int days[] {14, 13, 14, 13, 15, 14, 13};
    for (int k = 1; k <= 7; ++k) {
        const QDate day(2026, 7, days[k - 1]);
        db.exec(
            QStringLiteral("insert into ftxhhzb(fjh, djsj, djrq, jzsj, jzr, xsje, zkhje, btje, cbje, qtje, rs, "
                           "fpje, zjje, Sgsryhje, jzfs, reallsh, nyf) values(:fjh, :t, :d, :t, :jzr, :je, :je, :je, "
                           "0, 0, 2, 0, 0, 0, '现金结帐', :bill, '202607')"),
            {{QStringLiteral("fjh"), QStringLiteral("B%1").arg(k)}, {QStringLiteral("t"), QDateTime(day, QTime(10, k))},
                {QStringLiteral("d"), day},
                {QStringLiteral("jzr"), k % 2 == 1 ? QStringLiteral("张三") : QStringLiteral("李四")},
                {QStringLiteral("je"), k}, {QStringLiteral("bill"), QStringLiteral("XH26071400100%1").arg(k)}});
    }
}

} // namespace quorvel::test
