/*
 * Gives the stock report tests a fixed, known data set. It builds on the stock fixture by pricing
 * the stock rows in cpkcb, then writes archived receipt, issue and count rows. Each receipt and
 * issue goes through line(), which works out category, initials, amount and date from the item and
 * day number. Count rows go through counted(). stockTexts() and archiveTexts() turn a table into
 * "a|b|…" strings that tests can compare as lists.
 */
#pragma once

#include "stock/stockfixture.h"

namespace quorvel::test {

// Stock on hand (from StockFixture), priced here: 可乐 5 × 2.5, 矿泉水 10 × 1.2
// (饮料), 薯片 3 × 4 (零食). Archived documents:
//   receipts RK001 27 Feb: 可乐 2×1.5, 矿泉水 4×1, 薯片 1×2 (iid 1-3)
//            RK002  1 Mar: 可乐 3×1.5 (iid 4)
//            RK003 20 Feb: 矿泉水 6×1, voided (iid 5)
//   issues   CK001 28 Feb: 可乐 2×5, 薯片 1×6 (iid 1-2)
//            CK002  1 Mar: 矿泉水 1×3 (iid 3)
//   a count of 25 Feb: 可乐 4 counted 5, 矿泉水 10 counted 9, 薯片 3 counted 3.
class StockQueryFixture : public StockFixture {
protected:
    // The base prepare must run first, because the update below only changes cpkcb rows that
    // already exist. Before that, the update would match nothing.
    void prepare() override
    {
        StockFixture::prepare();
        // Prices are parsed with Money::fromString, so the bound value has the same form as the
        // one Money::toVariant gives anywhere else.
        const std::pair<QString, QString> prices[] {
            {u"可乐"_s, u"2.5"_s}, {u"矿泉水"_s, u"1.2"_s}, {u"薯片"_s, u"4"_s}};
        for (const auto &[item, price] : prices)
            db().exec(u"update cpkcb set dj = :dj where xmmc = :x"_s,
                {{u"dj"_s, Money::fromString(price).toVariant()}, {u"x"_s, item}});
        // The day numbers go through day(): 27 becomes 27 Feb 2026 and 1 becomes 1 Mar 2026. One
        // djh can cover several lines, each with its own iid.
        receipt(1, u"RK001"_s, u"可乐"_s, u"2"_s, u"1.5"_s, 27);
        receipt(2, u"RK001"_s, u"矿泉水"_s, u"4"_s, u"1"_s, 27);
        receipt(3, u"RK001"_s, u"薯片"_s, u"1"_s, u"2"_s, 27);
        receipt(4, u"RK002"_s, u"可乐"_s, u"3"_s, u"1.5"_s, 1);
        // This is the only receipt that does not take the default state 正常.
        receipt(5, u"RK003"_s, u"矿泉水"_s, u"6"_s, u"1"_s, 20, u"作废"_s);
        issue(1, u"CK001"_s, u"可乐"_s, u"2"_s, u"5"_s, 28);
        issue(2, u"CK001"_s, u"薯片"_s, u"1"_s, u"6"_s, 28);
        issue(3, u"CK002"_s, u"矿泉水"_s, u"1"_s, u"3"_s, 1);
        // Each call takes the next iid from m_countIid, so these three rows get iids 1, 2 and 3 in
        // call order.
        counted(u"可乐"_s, u"4"_s, u"5"_s);
        counted(u"矿泉水"_s, u"10"_s, u"9"_s);
        counted(u"薯片"_s, u"3"_s, u"3"_s);
    }

    // Days 20-28 are in February, smaller ones in March.
    static QDate day(int d) { return d >= 20 ? QDate(2026, 2, d) : QDate(2026, 3, d); }
    // Any item other than 薯片, including an unknown one, falls into 饮料.
    static QString classOf(const QString &item) { return item == u"薯片" ? u"零食"_s : u"饮料"_s; }
    static QString initialsOf(const QString &item)
    {
        // Any item that is neither 可乐 nor 矿泉水 gets "sp".
        return item == u"可乐" ? u"kl"_s : item == u"矿泉水" ? u"kqs"_s : u"sp"_s;
    }

    // columns must name exactly four columns, in the order quantity, price, amount, date, because
    // they are bound to :q, :p, :a and :rq. The amount is price × quantity, so RK001's 可乐 line
    // stores 1.5 × 2 = 3.
    void line(const QString &table, const QString &columns, int iid, const QString &djh, const QString &item,
        const QString &quantity, const QString &price, int d, const QString &state)
    {
        const Money q = Money::fromString(quantity);
        const Money p = Money::fromString(price);
        db().exec(u"insert into %1(iid, djh, xmmc, cplb, pyjsm, dw, %2, czy, zt) "
                  "values(:iid, :djh, :xmmc, :cplb, :pyjsm, '瓶', :q, :p, :a, :rq, '张三', :zt)"_s.arg(table, columns),
            {{u"iid"_s, iid}, {u"djh"_s, djh}, {u"xmmc"_s, item}, {u"cplb"_s, classOf(item)},
                {u"pyjsm"_s, initialsOf(item)}, {u"q"_s, q.toVariant()}, {u"p"_s, p.toVariant()},
                {u"a"_s, p.times(q).toVariant()}, {u"rq"_s, dbDateText(day(d))}, {u"zt"_s, state}});
    }
    void receipt(int iid, const QString &djh, const QString &item, const QString &quantity, const QString &price, int d,
        const QString &state = u"正常"_s)
    {
        line(u"cprkbbak"_s, u"rksl, jhdj, rkje, rkrq"_s, iid, djh, item, quantity, price, d, state);
    }
    void issue(int iid, const QString &djh, const QString &item, const QString &quantity, const QString &price, int d)
    {
        line(u"cpckbbak"_s, u"cksl, ckdj, ckje, ckrq"_s, iid, djh, item, quantity, price, d, u"正常"_s);
    }
    void counted(const QString &item, const QString &before, const QString &after)
    {
        // dj is written as 0 and every count row is dated day(25), which is 25 Feb.
        db().exec(u"insert into cppdbbak(iid, cplb, xmmc, pyjsm, dw, dj, kcsl, pdsl, czy, pdrq) "
                  "values(:iid, :cplb, :xmmc, :pyjsm, '瓶', 0, :k, :p, '张三', :rq)"_s,
            {{u"iid"_s, ++m_countIid}, {u"cplb"_s, classOf(item)}, {u"xmmc"_s, item}, {u"pyjsm"_s, initialsOf(item)},
                {u"k"_s, Money::fromString(before).toVariant()}, {u"p"_s, Money::fromString(after).toVariant()},
                {u"rq"_s, dbDateText(day(25))}});
    }

    // Starts at 0, so the first counted() row gets iid 1. The counter is per fixture instance.
    int m_countIid = 0;

    // Stock on hand as "item|quantity", by item name.
    QStringList stockTexts()
    {
        QStringList out;
        // Ordering by xmmc keeps the list order stable across backends.
        for (const Row &r : db().select(u"select xmmc, kcsl from cpkcb order by xmmc"_s))
            out << dbText(r.value(0)) + u'|' + Money::fromVariant(r.value(1)).toPlainString();
        return out;
    }
    // Archived lines as "iid|djh|item|state".
    QStringList archiveTexts(const QString &table)
    {
        QStringList out;
        // The table name is spliced in as text, and rows come in iid order. A row comes out as,
        // for example, "5|RK003|矿泉水|作废".
        for (const Row &r : db().select(u"select iid, djh, xmmc, zt from %1 order by iid"_s.arg(table))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << dbText(r.value(i));
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace quorvel::test
