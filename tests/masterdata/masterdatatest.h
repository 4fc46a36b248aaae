#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <QStringList>
#include <QThread>

#include "core/appcontext.h"
#include "core/dbvalue.h"
#include "core/session.h"
#include "core/tablerows.h"
#include "core/tdbhouse.h"
#include "support/testdb.h"

namespace quorvel::test {

// Base of the master-data suites: the session the services and windows take,
// lookups into the stored rows, and the rows several suites start from.
class MasterDataTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prepare();
    }
    // What a suite puts in place once its database is there.
    virtual void prepare() { }

    AppContext context() { return {&db(), &m_session, nullptr}; }
    qint64 count(const QString &sql, const Params &params = {}) { return dbInt(db().scalar(sql, params)); }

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
        const MasterResult result = table.save(r);
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        return r;
    }

    // A second PC runs save on its own connection while first, this PC's open transaction,
    // holds what it wrote; first then commits. The second PC's result once it ran through.
    MasterResult secondPcSaves(Transaction &first, const std::function<MasterResult(Tdbhouse &)> &save)
    {
        return secondPcWhileOpen(first, save);
    }

    // 双人船 at 35 an hour and 四人船 at 50.5.
    void addBoatTypes()
    {
        db().exec(
            QStringLiteral("insert into ftlxb(ftlx, dj, pyjsm) values('双人船', 35, 'SRC'), ('四人船', 50.5, 'SRC')"));
    }
    // The item class 饮料 and the unit 瓶.
    void addDrinkClassAndUnit()
    {
        db().exec(QStringLiteral("insert into xlb(xllx) values('饮料')"));
        db().exec(QStringLiteral("insert into dwb(dwmc) values('瓶')"));
    }
    // Charge items 1 to 3: 可乐 and 矿泉水 (饮料), 花生 (小吃).
    void addBarItems()
    {
        db().exec(QStringLiteral("insert into sfxmb(xh, xmmc, dl, xl, dw, yhhdj, Pyjsm) values"
                                 "(1, '可乐', '吧台', '饮料', '瓶', 5, 'kl'),"
                                 "(2, '矿泉水', '吧台', '饮料', '瓶', 3, 'kqs'),"
                                 "(3, '花生', '吧台', '小吃', '碟', 8, 'hs')"));
    }

    Session m_session;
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
