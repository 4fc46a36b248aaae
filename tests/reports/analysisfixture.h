/*
 * Builds the rows that the analysis report tests query. SetUp pins the clock, seeds two items and
 * two waiters, then writes settled lines, commission rows, two units and four bills through the
 * helpers line, commission and bill. Each helper turns its char* arguments into column values of
 * one table and passes them to insert, which builds a statement with named placeholders and binds
 * the values. rowTexts turns query rows back into "a|b|c" strings, so a test can compare them with
 * literal lists. TearDown undoes the pinned clock before the base teardown.
 */
#pragma once

#include <QStringList>

#include "core/clock.h"
#include "core/dbvalue.h"
#include "core/money.h"
#include "support/seed.h"
#include "support/testdb.h"

namespace quorvel::test {

// Settled lines, commission rows and credit bills written as checkout leaves
// them, with figures worked out by hand:
//   13 July  B01 (R1) 可乐 2×5 (after discount 9), 张三, commission 1
//                     可乐(退单) −1×5 = −5, 张三, reason "太冰" in bz
//   14 July  B02 (R2) 可乐 1×5, 李四, commission 0.5
//                     炒饭(赠送) 2×28.5, amounts 0, 李四, reason "老客户" in tdyy ("误填" in bz)
//                     画舫 time fee 45: sl holds the base price 30, yfhdj the base minutes 60; 李四, 4.5
//   15 July  B03 (R3) 炒饭 1×28.5 without a waiter; 可乐 3×5, 张三丰, commission 1.5
// 可乐 is 吧台/饮料, 炒饭 厨部/主食, 画舫 其它/计时费用.
class AnalysisFixture : public DbTest {
protected:
    // Every helper takes the day of the month and converts it here, so day(13) is 13 July of the
    // fixture's year.
    static QDate day(int d) { return QDate(2026, 7, d); }

    void SetUp() override
    {
        DbTest::SetUp();
        // If the base setup skipped the test or failed fatally, nothing is written and the clock
        // stays unpinned.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The pinned "now", 15 July at 18:00, comes after every registration and settlement time
        // written below, which all fall at 9:00 to 10:30.
        Clock::set(QDateTime(day(15), QTime(18, 0)));
        seed::item(db(), {.xmmc = u"可乐"_s, .dl = u"吧台"_s, .xl = u"饮料"_s});
        seed::item(db(), {.xmmc = u"炒饭"_s, .dl = u"厨部"_s, .xl = u"主食"_s});
        seed::waiter(db(), {.ygxm = u"张三"_s, .xh = 1});
        seed::waiter(db(), {.ygxm = u"李四"_s, .xh = 2});

        // Fields in order: fjh, reallsh, day, xmmc, marker, dl, xl, sl, yfhdj, xsje, zkhje, fwy,
        // tcje, then the optional bz and tdyy; the marker is appended to xmmc to give xmmcbz, such
        // as "可乐(退单)".
        line({"B01", "R1", 13, "可乐", "", "吧台", "饮料", "2", "5", "10", "9", "张三", "1"});
        line({"B01", "R1", 13, "可乐", "(退单)", "吧台", "饮料", "-1", "5", "-5", "-5", "张三", "0", "太冰"});
        line({"B02", "R2", 14, "可乐", "", "吧台", "饮料", "1", "5", "5", "5", "李四", "0.5"});
        line({"B02", "R2", 14, "炒饭", "(赠送)", "厨部", "主食", "2", "28.5", "0", "0", "李四", "0", "误填", "老客户"});
        line({"B02", "R2", 14, "画舫", "", "其它", "计时费用", "30", "60", "45", "45", "李四", "4.5"});
        line({"B03", "R3", 15, "炒饭", "", "厨部", "主食", "1", "28.5", "28.5", "28.5", "", "0"});
        // 张三丰 is not one of the seeded waiters, but it starts with the same 张 as 张三.
        line({"B03", "R3", 15, "可乐", "", "吧台", "饮料", "3", "5", "15", "15", "张三丰", "1.5"});

        // Arguments are waiter, item, price, quantity, commission each, total and day; the total
        // is quantity × each, so 2 × 0.5 = 1.
        commission("张三", "可乐", "5", "2", "0.5", "1", 13);
        commission("张三", "可乐(退单)", "5", "-1", "0.5", "-0.5", 13);
        commission("李四", "可乐", "5", "1", "0.5", "0.5", 14);
        commission("李四", "炒饭", "28.5", "1", "2", "2", 15);

        // These units are the khkh values of bills B01 to B03; B04 has an empty khkh.
        insert(u"qddwb"_s, {{u"dwbh"_s, u"D01"_s}, {u"dwmc"_s, u"甲公司"_s}});
        insert(u"qddwb"_s, {{u"dwbh"_s, u"D02"_s}, {u"dwmc"_s, u"乙公司"_s}});
        bill("B01", "R1", 13, "D01", "签单", "100", "90");
        bill("B02", "R2", 14, "D02", "签单", "50", "50");
        bill("B03", "R3", 14, "D01", "现金结帐", "70", "70");
        bill("B04", "R4", 15, "", "签单", "20", "20");
    }

    void TearDown() override
    {
        // Resetting the clock first means no later test inherits the pinned time.
        Clock::reset();
        DbTest::TearDown();
    }

    // Filled positionally, so most lines give 13 values, and bz and tdyy default to empty.
    struct Line {
        const char *fjh, *reallsh;
        int day;
        const char *xmmc, *marker, *dl, *xl, *sl, *yfhdj, *xsje, *zkhje, *fwy, *tcje;
        const char *bz = "";
        const char *tdyy = "";
    };

    // The names and ":name" placeholders are taken in the same pass over the map, so they stay
    // aligned whatever order the keys come in. The table and keys go into the SQL text, and only
    // the values are bound.
    void insert(const QString &table, const QVariantMap &values)
    {
        QStringList names, holders;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            holders << u':' + it.key();
        }
        // For example {dwbh: D01, dwmc: 甲公司} gives "insert into qddwb(dwbh,dwmc)
        // values(:dwbh,:dwmc)".
        db().exec(u"insert into %1(%2) values(%3)"_s.arg(table, names.join(u','), holders.join(u',')), values);
    }

    void line(const Line &l)
    {
        const auto t = [](const char *s) { return QString::fromUtf8(s); };
        // Each line is registered at 9:30 on its day and settled 3600 seconds later, at 10:30.
        const QDateTime at(day(l.day), QTime(9, 30));
        // zdlsh repeats reallsh, and sgdh is "S" followed by fjh. The iid is incremented before
        // use, so the first line gets 1.
        insert(u"ftxhmxb"_s,
            {{u"fjh"_s, t(l.fjh)}, {u"reallsh"_s, t(l.reallsh)}, {u"zdlsh"_s, t(l.reallsh)},
                {u"sgdh"_s, u"S"_s + t(l.fjh)}, {u"djsj"_s, at}, {u"djrq"_s, day(l.day)}, {u"jzsj"_s, at.addSecs(3600)},
                {u"xmmc"_s, t(l.xmmc)}, {u"xmmcbz"_s, t(l.xmmc) + t(l.marker)}, {u"dl"_s, t(l.dl)}, {u"xl"_s, t(l.xl)},
                {u"sl"_s, t(l.sl)}, {u"yfhdj"_s, t(l.yfhdj)}, {u"xsje"_s, t(l.xsje)}, {u"zkhje"_s, t(l.zkhje)},
                {u"fwy"_s, t(l.fwy)}, {u"tcje"_s, t(l.tcje)}, {u"bz"_s, t(l.bz)}, {u"tdyy"_s, t(l.tdyy)},
                {u"jzr"_s, u"管理员"_s}, {u"iid"_s, ++m_lineIid}});
    }

    void commission(const char *who, const char *item, const char *price, const char *quantity, const char *each,
        const char *total, int on)
    {
        // The zdlsh of a commission row comes only from its day, so every row of 13 July has
        // "X13".
        insert(u"ygtcb"_s,
            {{u"ygxm"_s, QString::fromUtf8(who)}, {u"xmmc"_s, QString::fromUtf8(item)},
                {u"xmdj"_s, QString::fromUtf8(price)}, {u"sl"_s, QString::fromUtf8(quantity)},
                {u"dwtcje"_s, QString::fromUtf8(each)}, {u"ztcje"_s, QString::fromUtf8(total)}, {u"rq"_s, day(on)},
                {u"zdlsh"_s, u"X%1"_s.arg(on)}});
    }

    void bill(const char *fjh, const char *reallsh, int on, const char *unit, const char *method, const char *xsje,
        const char *zkhje)
    {
        // Bills are registered at 9:00 and settled 5400 seconds later, at 10:30.
        const QDateTime at(day(on), QTime(9, 0));
        // btje copies xsje, while qtje and fpje are "0" and rs is 2 for every bill.
        insert(u"ftxhhzb"_s,
            {{u"fjh"_s, QString::fromUtf8(fjh)}, {u"reallsh"_s, QString::fromUtf8(reallsh)}, {u"djrq"_s, day(on)},
                {u"djsj"_s, at}, {u"jzsj"_s, at.addSecs(5400)}, {u"khkh"_s, QString::fromUtf8(unit)},
                {u"jzfs"_s, QString::fromUtf8(method)}, {u"xsje"_s, QString::fromUtf8(xsje)},
                {u"zkhje"_s, QString::fromUtf8(zkhje)}, {u"btje"_s, QString::fromUtf8(xsje)}, {u"qtje"_s, u"0"_s},
                {u"rs"_s, 2}, {u"fpje"_s, u"0"_s}, {u"sgdh"_s, u"S"_s + QString::fromUtf8(fjh)}});
    }

    // Each row as "a|b|c" over the given columns; money and quantities in their plain text.
    static QStringList rowTexts(const Rows &rows, const QStringList &columns)
    {
        QStringList out;
        for (const Row &r : rows) {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant v = r.value(c);
                // Columns starting with expr or ending in je count as numbers, as do sl, yfhdj,
                // tcje and xmdj. These print through Money, so "28.5" shows as 28.5; other columns
                // go through dbText.
                const bool number = c.startsWith(u"expr"_s) || c.endsWith(u"je"_s) || c == u"sl" || c == u"yfhdj"
                    || c == u"tcje" || c == u"xmdj";
                cells << (number ? Money::fromVariant(v).toPlainString() : dbText(v));
            }
            out << cells.join(u'|');
        }
        return out;
    }

private:
    int m_lineIid = 0; // the settled lines keep the iid of their unsettled copies
};

} // namespace quorvel::test
