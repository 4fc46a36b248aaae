#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/report/reportengine.h"
#include "frontdesk/checkoutfixture.h"
#include "frontdesk/settlement/checkout.h"
#include "stock/countsheet.h"
#include "stock/stockcount.h"
#include "stock/stockdocuments.h"
#include "stock/stockfixture.h"
#include "stock/texts.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class StockCountTest : public StockFixture {
protected:
    qint64 countLine(const QString &item)
    {
        return dbInt(db().scalar(u"select iid from cppdb where xmmc = :x"_s, {{u"x"_s, item}}));
    }
    QString state()
    {
        QStringList out;
        for (const char *sql : {"select xmmc, kcsl, pdsl from cppdb order by iid",
                 "select xmmc, kcsl, pdsl from cppdbbak order by iid", "select xmmc, kcsl from cpkcb order by xmmc"}) {
            for (const Row &r : db().select(QString::fromLatin1(sql))) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i)
                    values << Money::fromVariant(r.value(i)).toPlainString() + dbText(r.value(i));
                out << values.join(u'|');
            }
            out << u"--"_s;
        }
        return out.join(u'\n');
    }
};

// A count of one class snapshots that class only; starting again asks and then replaces the
// whole open count; the counted quantity is validated.
TEST_P(StockCountTest, SnapshotReplacesTheOpenCountAfterTheQuestion)
{
    EXPECT_TRUE(checkStartCount(db()).questions.isEmpty());
    ASSERT_TRUE(startCount(db(), m_session, stocktext::allClasses()).ok());
    EXPECT_EQ(count(u"select count(*) from cppdb"_s), 3);
    const Rows open = openCount(db());
    EXPECT_EQ(dbText(open[0].value(u"cplb"_s)), u"零食");
    EXPECT_EQ(Money::fromVariant(open[0].value(u"pdsl"_s)), m("3"));
    EXPECT_EQ(dbText(open[0].value(u"czy"_s)), u"张三");
    EXPECT_EQ(dbDateTime(open[0].value(u"pdrq"_s)), QDateTime(now().date(), QTime(0, 0)));

    EXPECT_EQ(checkStartCount(db()).questions, QStringList {stocktext::discardOpenCount()});
    ASSERT_TRUE(startCount(db(), m_session, u"零食"_s).ok());
    EXPECT_EQ(count(u"select count(*) from cppdb"_s), 1);

    const qint64 iid = countLine(u"薯片"_s);
    EXPECT_TRUE(setCounted(db(), iid, u"1.5"_s).ok());
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select pdsl from cppdb"_s)), m("1.5"));
    // A line that is gone (the count was finished elsewhere) is not silently lost.
    EXPECT_EQ(setCounted(db(), iid + 1000, u"1"_s).text(), u"数据保存失败！");
}

// A counted quantity is what the column's key filter lets through, with at most four decimals;
// anything else is refused and the stored count stays.
TEST_P(StockCountTest, CountedQuantityTakesDigitsAndOnePointOnly)
{
    ASSERT_TRUE(startCount(db(), m_session, u"零食"_s).ok());
    const qint64 iid = countLine(u"薯片"_s);
    const auto stored = [&] { return Money::fromVariant(db().scalar(u"select pdsl from cppdb"_s)); };
    for (const QString &typed : {u"-3"_s, u"+2"_s, u"0.00001"_s, u"2x"_s, u"1.2.3"_s, u""_s, u" 1"_s, u"."_s, u"１"_s,
             u"1e2"_s, u"1000000000"_s}) {
        const Outcome r = setCounted(db(), iid, typed);
        EXPECT_EQ(r.text(), u"盘点数量格式不对，应为数字！") << typed.toStdString();
        EXPECT_EQ(stored(), m("3")) << typed.toStdString();
    }
    const struct {
        QString typed;
        const char *stored;
    } taken[] = {{u"0.0001"_s, "0.0001"}, {u"7."_s, "7"}, {u".5"_s, "0.5"}, {u"012"_s, "12"}, {u"0"_s, "0"}};
    for (const auto &t : taken) {
        EXPECT_TRUE(setCounted(db(), iid, t.typed).ok()) << t.typed.toStdString();
        EXPECT_EQ(stored(), m(t.stored)) << t.typed.toStdString();
    }
}

// Two PCs show the same count and both press "盘点完成": the second is told the count is
// finished, and nothing moves twice; a count finished and started afresh elsewhere is not the one
// shown either, and stays open.
TEST_P(StockCountTest, ACountFinishedAtAnotherPcIsNotFinishedAgain)
{
    ASSERT_TRUE(startCount(db(), m_session, u"饮料"_s).ok()); // 可乐 5, 矿泉水 10
    const qint64 shown = countLine(u"可乐"_s);
    ASSERT_TRUE(setCounted(db(), shown, u"3"_s).ok());
    Outcome second;
    {
        Transaction first(db());
        ASSERT_TRUE(finishCount(db(), shown).ok());
        second = secondPcWhileOpen(first, [&](Tdbhouse &pc2) { return finishCount(pc2, shown); });
    }
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.text(), u"此次盘点已经完成！");
    EXPECT_EQ(stockOf(u"可乐"_s), m("3"));
    EXPECT_EQ(count(u"select count(*) from cppdbbak"_s), 2);

    ASSERT_TRUE(startCount(db(), m_session, u"饮料"_s).ok());
    EXPECT_EQ(finishCount(db(), shown).text(), u"此次盘点已经完成！");
    EXPECT_EQ(count(u"select count(*) from cppdb"_s), 2);
    EXPECT_EQ(count(u"select count(*) from cppdbbak"_s), 2);
    EXPECT_EQ(stockOf(u"可乐"_s), m("3"));
}

// Finishing moves each counted item by counted − snapshot, keeps what moved since the
// snapshot, archives the count with its profit or loss, and leaves other items alone.
TEST_P(StockCountTest, FinishingAppliesTheVarianceAndKeepsLaterMovements)
{
    ASSERT_TRUE(startCount(db(), m_session, u"饮料"_s).ok()); // 可乐 5, 矿泉水 10
    ASSERT_TRUE(setCounted(db(), countLine(u"可乐"_s), u"3"_s).ok());
    // After the snapshot: 4 received and 1 issued of 可乐, 2 of 薯片 received.
    ASSERT_TRUE(add(StockDoc::Receipt, u"可乐"_s, u"4"_s).ok());
    ASSERT_TRUE(add(StockDoc::Receipt, u"薯片"_s, u"2"_s).ok());
    ASSERT_TRUE(saveDocument(db(), m_session, StockDoc::Receipt).ok());
    ASSERT_TRUE(add(StockDoc::Issue, u"可乐"_s, u"1"_s).ok());
    ASSERT_TRUE(saveDocument(db(), m_session, StockDoc::Issue).ok());

    ASSERT_TRUE(finishCount(db(), countLine(u"可乐"_s)).ok());
    EXPECT_EQ(stockOf(u"可乐"_s), m("6")); // 5 + 4 − 1 + (3 − 5)
    EXPECT_EQ(stockOf(u"矿泉水"_s), m("10"));
    EXPECT_EQ(stockOf(u"薯片"_s), m("5"));
    EXPECT_EQ(count(u"select count(*) from cppdb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from cppdbbak"_s), 2);

    // The count sheet of the archived count.
    const Rows sheet = countSheetRows(db(), u"cppdbbak"_s, now().date());
    ASSERT_EQ(sheet.size(), 2);
    EXPECT_EQ(sheet[0].value(u"yksl"_s).toString(), u"-2");
    const PageModel pages = renderCountSheet(sheet, {}, now());
    ASSERT_EQ(pages.pages.size(), 1);
    const QStringList texts = pages.pages[0].textList();
    for (const QString &t : {u"产品盘点报表"_s, u"盘点实际数量"_s, u"盈亏数量"_s, u"可乐"_s, u"-2"_s, u"当前页数："_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    EXPECT_TRUE(countSheetRows(db(), u"cppdbbak"_s, now().date().addDays(1)).isEmpty());
}

// A failure at the last write of a finish leaves the count open and the stock as it was.
TEST_P(StockCountTest, AFailedFinishChangesNothing)
{
    ASSERT_TRUE(startCount(db(), m_session, u"零食"_s).ok());
    const qint64 shown = countLine(u"薯片"_s);
    ASSERT_TRUE(setCounted(db(), shown, u"1"_s).ok());
    const QString before = state();
    db().failMatching(QRegularExpression(u"^update cpkcb"_s));
    const Outcome failed = finishCount(db(), shown);
    db().clearFailure();
    EXPECT_EQ(failed.text(), u"数据保存失败！");
    EXPECT_EQ(state(), before);
    ASSERT_TRUE(finishCount(db(), shown).ok());
    EXPECT_EQ(stockOf(u"薯片"_s), m("1"));
}

// The export writes the open count with titles and the profit or loss.
TEST_P(StockCountTest, ExportRowsOfTheOpenCount)
{
    EXPECT_TRUE(countExportRows(db()).isEmpty());
    ASSERT_TRUE(startCount(db(), m_session, u"零食"_s).ok());
    ASSERT_TRUE(setCounted(db(), countLine(u"薯片"_s), u"4.5"_s).ok());
    const TRowDatas rows = countExportRows(db());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0],
        (QStringList {
            u"产品类别"_s, u"项目名称"_s, u"单位"_s, u"库存数量"_s, u"盘点数量"_s, u"盈亏数量"_s, u"盘点日期"_s}));
    EXPECT_EQ(rows[1], (QStringList {u"零食"_s, u"薯片"_s, u"瓶"_s, u"3"_s, u"4.5"_s, u"1.5"_s, u"2026-03-01"_s}));
}

QUORVEL_BACKENDS(StockCountTest);

// Receipts, issues and checkouts interleaved with a count: every item ends at
// snapshot + movements + variance.
class StockCountCheckoutTest : public CheckoutFixture { };

TEST_P(StockCountCheckoutTest, CheckoutsDuringACountAreKept)
{
    seed::item(db(), {.xmmc = u"雪碧"_s, .xl = u"饮料"_s, .dw = u"瓶"_s, .stockKept = true});
    seed::stock(db(), {.xmmc = u"雪碧"_s, .cplb = u"饮料"_s, .kcsl = u"20"_s});
    db().exec(u"update cpkcb set cplb = '饮料' where xmmc = '可乐'"_s);
    const auto stock = [&](const QString &item) {
        return Money::fromVariant(db().scalar(u"select kcsl from cpkcb where xmmc = :x"_s, {{u"x"_s, item}}));
    };
    const auto entry = [](const QString &item, const QString &quantity) {
        return StockLineEntry {.xmmc = item,
            .pyjsm = {},
            .cplb = u"饮料"_s,
            .dw = u"瓶"_s,
            .quantity = quantity,
            .price = u"1"_s,
            .operatorName = u"张三"_s,
            .date = {}};
    };

    open(u"A01"_s, now().addSecs(-600));
    ASSERT_TRUE(startCount(db(), m_session, u"饮料"_s).ok()); // 可乐 100, 雪碧 20
    addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);
    ASSERT_TRUE(quorvel::addLine(db(), m_session, StockDoc::Receipt, entry(u"可乐"_s, u"10"_s)).ok());
    ASSERT_TRUE(quorvel::addLine(db(), m_session, StockDoc::Receipt, entry(u"雪碧"_s, u"5"_s)).ok());
    ASSERT_TRUE(saveDocument(db(), m_session, StockDoc::Receipt).ok());
    ASSERT_TRUE(setCounted(db(), dbInt(db().scalar(u"select iid from cppdb where xmmc = '可乐'"_s)), u"97"_s).ok());
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    CheckoutInput in;
    in.methodIndex = 0;
    in.deduction = u"0"_s;
    const Result<SettledBill> settled = settleCheckout(db(), m_session, in);
    ASSERT_TRUE(settled.ok()) << settled.text().toStdString();
    ASSERT_TRUE(quorvel::addLine(db(), m_session, StockDoc::Issue, entry(u"雪碧"_s, u"2"_s)).ok());
    ASSERT_TRUE(saveDocument(db(), m_session, StockDoc::Issue).ok());
    const qint64 shown = dbInt(db().scalar(u"select iid from cppdb where xmmc = '雪碧'"_s));
    ASSERT_TRUE(setCounted(db(), shown, u"21"_s).ok());
    ASSERT_TRUE(finishCount(db(), shown).ok());

    EXPECT_EQ(stock(u"可乐"_s), m("104")); // 100 + 10 − 3 + (97 − 100)
    EXPECT_EQ(stock(u"雪碧"_s), m("24")); // 20 + 5 − 2 + (21 − 20)
}

QUORVEL_BACKENDS(StockCountCheckoutTest);

} // namespace
