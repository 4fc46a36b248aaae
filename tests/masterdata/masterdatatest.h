#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <QStringList>
#include <QThread>

#include "core/dbvalue.h"
#include "core/tablerows.h"
#include "core/tdbhouse.h"
#include "support/apptest.h"
#include "support/seed.h"

namespace quorvel::test {

// The master-data suites: lookups into the stored rows, and the rows several
// suites start from.
class MasterDataTest : public AppTest {
protected:
    std::optional<Row> boat(const QString &number)
    {
        return db().selectOne(QStringLiteral("select * from ftb where fjh = :fjh"), {{QStringLiteral("fjh"), number}});
    }
    std::optional<Row> boatType(const QString &name)
    {
        return db().selectOne(
            QStringLiteral("select dj, pyjsm from ftlxb where ftlx = :n"), {{QStringLiteral("n"), name}});
    }

    // A grid row saved through its table, which must accept it.
    static TableRow saved(TableRows &table, TableRow r)
    {
        const Outcome result = table.save(r);
        EXPECT_TRUE(result.ok()) << result.text().toStdString();
        return r;
    }

    // A second PC runs save on its own connection while first, this PC's open transaction,
    // holds what it wrote; first then commits. The second PC's result once it ran through.
    Outcome secondPcSaves(Transaction &first, const std::function<Outcome(Tdbhouse &)> &save)
    {
        return secondPcWhileOpen(first, save);
    }

    // 双人船 at 35 an hour and 四人船 at 50.5.
    void addBoatTypes()
    {
        seed::boatType(db(), {.ftlx = u"双人船"_s, .dj = u"35"_s, .pyjsm = u"SRC"_s});
        seed::boatType(db(), {.ftlx = u"四人船"_s, .dj = u"50.5"_s, .pyjsm = u"SRC"_s});
    }
    // The item class 饮料 and the unit 瓶.
    void addDrinkClassAndUnit()
    {
        seed::itemClass(db(), u"饮料"_s);
        seed::unit(db(), u"瓶"_s);
    }
    // Charge items 1 to 3: 可乐 and 矿泉水 (饮料), 花生 (小吃).
    void addBarItems()
    {
        seed::item(db(),
            {.xmmc = u"可乐"_s,
                .xh = 1,
                .dl = u"吧台"_s,
                .xl = u"饮料"_s,
                .dw = u"瓶"_s,
                .pyjsm = u"kl"_s,
                .price = u"5"_s});
        seed::item(db(),
            {.xmmc = u"矿泉水"_s,
                .xh = 2,
                .dl = u"吧台"_s,
                .xl = u"饮料"_s,
                .dw = u"瓶"_s,
                .pyjsm = u"kqs"_s,
                .price = u"3"_s});
        seed::item(db(),
            {.xmmc = u"花生"_s,
                .xh = 3,
                .dl = u"吧台"_s,
                .xl = u"小吃"_s,
                .dw = u"碟"_s,
                .pyjsm = u"hs"_s,
                .price = u"8"_s});
    }
};

// One column of the rows, in order.
inline QStringList texts(const QList<TableRow> &rows, const QString &column = QStringLiteral("xmmc"))
{
    QStringList out;
    for (const TableRow &r : rows)
        out << r.text(column);
    return out;
}

} // namespace quorvel::test
