/*
 * Seeds what every checkout test relies on and wraps the calls those tests repeat: openRental for
 * an opening, a direct insert into ftxhmxlsb for an open line, and a CashierDesk bound to a
 * connection and session. Open lines are written straight into the table with the columns
 * consumption entry fills, so tests control quantity, price and entry time exactly. state()
 * snapshots every table a settlement touches, so a refused or failed attempt can be shown to have
 * changed nothing.
 */
#pragma once

#include "core/tdbhouse.h"
#include "frontdesk/rental/opening.h"
#include "frontdesk/rentalfixture.h"
#include "frontdesk/settlement/cashierdesk.h"

namespace quorvel::test {

// Rentals ready for the cashier desk: a tariff of 50 for 60 minutes, 10 minutes'
// grace and 20 per started 30 minutes; items with commission and stock.
class CheckoutFixture : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        // Stops when the base setup skipped this backend or failed, so no seeding runs without a
        // database.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString pedal = QStringLiteral("脚踏船");
        addType(pedal);
        // Timed, 60 base minutes for 50, 10 minutes' grace, then 20 per started 30 minutes.
        addTariff(pedal, QStringLiteral("是"), QStringLiteral("60"), QStringLiteral("50"), QStringLiteral("10"),
            QStringLiteral("30"), QStringLiteral("20"));
        for (const char *b : {"A01", "A02", "A03"})
            addBoat(QString::fromLatin1(b), pedal, QStringLiteral("空闲"), QStringLiteral("C-") + QLatin1String(b));
        addWaiter(QStringLiteral("小王"));
        // The boat type's mirror item, a stock-kept drink with commission, a dish.
        addItem({.xmmc = pedal, .dl = u"其它"_s, .xl = u"计时费用"_s, .price = u"30"_s});
        addItem({.xmmc = u"可乐"_s,
            .dl = u"吧台"_s,
            .xl = u"饮料"_s,
            .price = u"5"_s,
            .stockKept = true,
            .commission = u"0.5"_s});
        addItem({.xmmc = u"炒饭"_s, .dl = u"厨部"_s, .xl = u"主食"_s, .price = u"28.5"_s});
        // 100 colas in stock, the base for the 96 and 97 the tests expect.
        seed::stock(db(), {.xmmc = u"可乐"_s, .kcsl = u"100"_s});
        // Updates any existing row and inserts one only when the table is empty, so these names
        // are present whether or not the base setup left a row.
        db().exec(QStringLiteral("update dycsb set gsmc= :g, dz= :d"),
            {{QStringLiteral("g"), QStringLiteral("青湖游船")}, {QStringLiteral("d"), QStringLiteral("欢迎再来")}});
        if (count(QStringLiteral("select count(*) from dycsb")) == 0)
            db().exec(QStringLiteral("insert into dycsb(gsmc, dz) values('青湖游船', '欢迎再来')"));
        m_session.CommissionRate = 15;
    }

    // An item as the cashier tests sell it: by the piece, discountable, no points, no stock and no
    // commission unless given.
    void addItem(seed::Item item)
    {
        item.dw = item.dw.value_or(u"个"_s);
        item.stockKept = item.stockKept.value_or(false);
        // Points off and discountable on are forced, whatever the caller passes.
        item.points = false;
        item.discountable = true;
        item.commission = item.commission.value_or(u"0"_s);
        seed::item(db(), item);
    }

    // Opens a boat through the opening, boarded (and so timed) from openedAt.
    QString open(const QString &boat, const QDateTime &openedAt, const QString &deposit = QStringLiteral("100"))
    {
        OpeningInput in;
        in.boatNumber = boat;
        in.slipNo = QStringLiteral("S-") + boat;
        in.waiter = QStringLiteral("小王");
        // Three guests, which the settled header reports as rs.
        in.guests = QStringLiteral("3");
        in.deposit = deposit;
        in.openedAt = openedAt;
        const Result<Opening> r = openRental(db(), m_session, in);
        // EXPECT, not ASSERT, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        return r.value.billNumber;
    }

    // An open line as consumption entry writes it; returns its iid.
    qint64 addOpenLine(const QString &boat, const QString &item, const QString &quantity, const QString &price,
        const QString &operatorCode = QStringLiteral("admin"), Tdbhouse *on = nullptr)
    {
        // The given connection or the fixture's own, so lines can also be written from a second
        // connection.
        Tdbhouse &d = on ? *on : db();
        const auto itemRow
            = d.selectOne(QStringLiteral("select * from sfxmb where xmmc= :x"), {{QStringLiteral("x"), item}});
        const Row b = this->boat(boat, &d);
        // Quantity times price, e.g. 3 × 5 = 15, written as both xsje and zkhje; tests lower zkhje
        // afterwards to model a discount.
        const Money amount = Money::fromString(quantity).times(Money::fromString(price));
        // xh is always 1, reallsh copies the boat's zdlsh, zkd is 10 and zkdj the unit price; djsj
        // takes Clock::now(), so a Clock::set before the call fixes the entry time, and dl and xl
        // are empty for an unknown item.
        d.exec(QStringLiteral("insert into ftxhmxlsb(xh, fjh, fjmc, zdlsh, sgdh, reallsh, rs, djsj, djrq, czy, xmmc, "
                              "xmmcbz, sl, dw, yfhdj, xsje, zkd, zkdj, zkhje, fwy, dyf, dl, xl) values(1, :fjh, :fjmc, "
                              ":zdlsh, :sgdh, :zdlsh, :rs, :djsj, :djrq, :czy, :xmmc, :xmmc, :sl, '个', :dj, :je, 10, "
                              ":dj, :je, :fwy, '否', :dl, :xl)"),
            {{QStringLiteral("fjh"), boat}, {QStringLiteral("fjmc"), dbText(b.value(QStringLiteral("fjmc")))},
                {QStringLiteral("zdlsh"), dbText(b.value(QStringLiteral("zdlsh")))},
                {QStringLiteral("sgdh"), dbText(b.value(QStringLiteral("sgdh")))},
                {QStringLiteral("rs"), int(dbInt(b.value(QStringLiteral("xhrs"))))},
                {QStringLiteral("djsj"), Clock::now()}, {QStringLiteral("djrq"), Clock::today()},
                {QStringLiteral("czy"), operatorCode}, {QStringLiteral("xmmc"), item}, {QStringLiteral("sl"), quantity},
                {QStringLiteral("dj"), price}, {QStringLiteral("je"), QVariant::fromValue(amount)},
                {QStringLiteral("fwy"), dbText(b.value(QStringLiteral("fwy")))},
                {QStringLiteral("dl"), itemRow ? dbText(itemRow->value(QStringLiteral("dl"))) : QString()},
                {QStringLiteral("xl"), itemRow ? dbText(itemRow->value(QStringLiteral("xl"))) : QString()}});
        // The newest iid in the table, which is this line only as long as nothing else inserts in
        // between.
        return dbInt(d.scalar(QStringLiteral("select max(iid) from ftxhmxlsb")));
    }

    CashierDesk desk(const Session &session, Tdbhouse *on = nullptr)
    {
        return CashierDesk(on ? *on : db(), session, *m_settings);
    }
    CashierDesk desk() { return desk(m_session); }

    Money moneyOf(const QString &sql, const Params &params = {})
    {
        return Money::fromVariant(db().scalar(sql, params));
    }
    static Money m(const char *text) { return Money::fromString(QString::fromLatin1(text)); }

    // Open and staged lines, bills, commission, stock, boats and staging, as text, for "nothing changed".
    QString state()
    {
        QStringList out;
        // Each row becomes its values joined by "|", and each table ends with "--", so a row
        // moving from one table to another cannot go unnoticed.
        const auto dump = [&](const QString &sql) {
            for (const Row &r : db().select(sql)) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i)
                    values << dbText(r.value(i));
                out << values.join(u'|');
            }
            out << QStringLiteral("--");
        };
        dump(QStringLiteral("select * from ftxhmxlsb order by iid"));
        dump(QStringLiteral("select * from ftjzmxlsb order by iid"));
        dump(QStringLiteral("select * from ftxhmxb order by iid"));
        dump(QStringLiteral("select * from ftxhhzb order by iid"));
        dump(QStringLiteral("select * from ygtcb order by zdlsh"));
        dump(QStringLiteral("select xmmc, kcsl from cpkcb order by xmmc"));
        // Only the status columns of the boats, so other boat fields do not affect the comparison.
        dump(QStringLiteral("select fjh, fjzt, yj, scsj, jzsj from ftb order by iid"));
        dump(QStringLiteral("select fjh, czy from zbjzfjb order by iid"));
        dump(QStringLiteral("select * from zdlshb order by zdlsh"));
        return out.join(u'\n');
    }
};

} // namespace quorvel::test
