#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/schema.h"
#include "stock/stockfixture.h"
#include "stock/texts.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class StockDocumentsTest : public StockFixture {
protected:
    // Working lines, archive, number counter and stock, as text, for "nothing changed".
    QString state()
    {
        QStringList out;
        for (const char *sql : {"select xmmc, rksl, djh, czydm from cprkb order by iid",
                 "select xmmc, rksl, djh, czydm from cprkbbak order by iid", "select stem, serial from docnum",
                 "select xmmc, kcsl from cpkcb order by xmmc"}) {
            for (const Row &r : db().select(QString::fromLatin1(sql))) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i)
                    values << dbText(r.value(i));
                out << values.join(u'|');
            }
            out << u"--"_s;
        }
        return out.join(u'\n');
    }
};

// A receipt raises, an issue lowers (below zero without a word); lines are archived under a
// number reserved at save, in the default state, and the window's next number follows it.
TEST_P(StockDocumentsTest, ReceiptAndIssueMoveStockAndAreArchivedUnderTheirNumber)
{
    EXPECT_EQ(previewNumber(db(), m_session, StockDoc::Receipt), u"RK26030100100001");
    ASSERT_TRUE(add(StockDoc::Receipt, u"可乐"_s, u"2"_s, u"1.25"_s).ok());
    ASSERT_TRUE(add(StockDoc::Receipt, u"矿泉水"_s, u"0.5"_s).ok());
    ASSERT_TRUE(add(StockDoc::Receipt, u"可乐"_s, u"1"_s).ok());
    const Result<QString> saved = saveDocument(db(), m_session, StockDoc::Receipt);
    ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
    EXPECT_EQ(saved.value, u"RK26030100100001");
    EXPECT_EQ(stockOf(u"可乐"_s), m("8"));
    EXPECT_EQ(stockOf(u"矿泉水"_s), m("10.5"));
    EXPECT_EQ(count(u"select count(*) from cprkb"_s), 0);
    const Rows archived = db().select(u"select * from cprkbbak order by iid"_s);
    ASSERT_EQ(archived.size(), 3);
    EXPECT_EQ(dbText(archived[0].value(u"djh"_s)), saved.value);
    EXPECT_EQ(dbText(archived[2].value(u"djh"_s)), saved.value);
    EXPECT_EQ(dbText(archived[0].value(u"zt"_s)), u"正常");
    EXPECT_EQ(Money::fromVariant(archived[0].value(u"rkje"_s)), m("2.5"));
    EXPECT_EQ(dbDateTime(archived[0].value(u"rkrq"_s)), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(previewNumber(db(), m_session, StockDoc::Receipt), u"RK26030100100002");

    ASSERT_TRUE(add(StockDoc::Issue, u"可乐"_s, u"9"_s, u"3"_s).ok());
    const Result<QString> issued = saveDocument(db(), m_session, StockDoc::Issue);
    ASSERT_TRUE(issued.ok());
    EXPECT_EQ(issued.value, u"CK26030100100001");
    EXPECT_EQ(stockOf(u"可乐"_s), m("-1"));
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select ckje from cpckbbak"_s)), m("27"));

    // Nothing typed: the save is a no-op, and no number is used up.
    EXPECT_EQ(saveDocument(db(), m_session, StockDoc::Issue).status, Outcome::Status::Silent);
    EXPECT_EQ(previewNumber(db(), m_session, StockDoc::Issue), u"CK26030100100002");
}

// What the boxes may hold: each bad value is refused with its text and box, and stores nothing.
TEST_P(StockDocumentsTest, BadEntriesAreRefusedWithTheirMessage)
{
    struct Case {
        StockDoc doc;
        QString item, quantity, price, date, text, focus;
    };
    const Case cases[] = {
        {StockDoc::Receipt, u"可乐"_s, u""_s, u"1"_s, u"2026-03-01"_s, u"入库数量不能为空或零！"_s, u"Edit2"_s},
        {StockDoc::Issue, u"可乐"_s, u"0"_s, u"1"_s, u"2026-03-01"_s, u"入库数量不能为空或零！"_s, u"Edit2"_s},
        {StockDoc::Receipt, u"可乐"_s, u"0.0"_s, u"1"_s, u"2026-03-01"_s, u"入库数量不能为0"_s, u"Edit2"_s},
        {StockDoc::Issue, u"可乐"_s, u"0.00"_s, u"1"_s, u"2026-03-01"_s, u"出库数量不能为0"_s, u"Edit2"_s},
        {StockDoc::Receipt, u"可乐"_s, u"1.2.3"_s, u"1"_s, u"2026-03-01"_s, u"入库数量格式不对，应为数字！"_s,
            u"Edit2"_s},
        {StockDoc::Issue, u"可乐"_s, u"2"_s, u"abc"_s, u"2026-03-01"_s, u"出库单价格式不对，应为数字！"_s, u"Edit3"_s},
        {StockDoc::Receipt, u"可乐"_s, u"2"_s, u"1"_s, u"2026-02-30"_s, u"入库日期格式不对，应为yyyy-mm-dd！"_s,
            u"Edit6"_s},
        {StockDoc::Receipt, u""_s, u"2"_s, u"1"_s, u"2026-03-01"_s, u"项目名称不能为空！"_s, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + c.quantity.toStdString());
        StockLineEntry e {.xmmc = c.item,
            .pyjsm = {},
            .cplb = {},
            .dw = {},
            .quantity = c.quantity,
            .price = c.price,
            .operatorName = u"张三"_s,
            .date = c.date};
        const Outcome o = addLine(db(), m_session, c.doc, e);
        EXPECT_EQ(o.status, Outcome::Status::Refused);
        EXPECT_EQ(o.text(), c.text);
        EXPECT_EQ(o.focus, c.focus);
    }
    EXPECT_EQ(count(u"select count(*) from cprkb"_s) + count(u"select count(*) from cpckb"_s), 0);

    // An empty price is 0 and an empty date today.
    StockLineEntry e {.xmmc = u"可乐"_s,
        .pyjsm = {},
        .cplb = {},
        .dw = {},
        .quantity = u"3"_s,
        .price = {},
        .operatorName = u"张三"_s,
        .date = {}};
    ASSERT_TRUE(addLine(db(), m_session, StockDoc::Receipt, e).ok());
    const Row line = documentLines(db(), m_session, StockDoc::Receipt).value(0);
    EXPECT_TRUE(Money::fromVariant(line.value(u"jhdj"_s)).isZero());
    EXPECT_EQ(dbDateTime(line.value(u"rkrq"_s)).date(), now().date());
}

// Two operators typing receipts at once: each sees, deletes and saves only his own lines.
TEST_P(StockDocumentsTest, LinesOfTwoOperatorsNeverMix)
{
    Session b = m_session;
    b.CurrentUserCode = u"b"_s;
    b.CurrentUserId = u"002"_s;
    ASSERT_TRUE(add(StockDoc::Receipt, u"可乐"_s, u"1"_s).ok());
    ASSERT_TRUE(add(StockDoc::Receipt, u"矿泉水"_s, u"4"_s, u"1"_s, &b).ok());
    ASSERT_TRUE(add(StockDoc::Receipt, u"薯片"_s, u"6"_s, u"1"_s, &b).ok());
    ASSERT_EQ(documentLines(db(), m_session, StockDoc::Receipt).size(), 1);
    const Rows theirs = documentLines(db(), b, StockDoc::Receipt);
    ASSERT_EQ(theirs.size(), 2);

    // a cannot delete b's line.
    ASSERT_TRUE(deleteLine(db(), m_session, StockDoc::Receipt, dbInt(theirs[0].value(u"iid"_s))).ok());
    EXPECT_EQ(documentLines(db(), b, StockDoc::Receipt).size(), 2);

    ASSERT_TRUE(saveDocument(db(), m_session, StockDoc::Receipt).ok());
    EXPECT_EQ(stockOf(u"可乐"_s), m("6"));
    EXPECT_EQ(stockOf(u"矿泉水"_s), m("10"));
    EXPECT_EQ(count(u"select count(*) from cprkbbak"_s), 1);
    EXPECT_EQ(documentLines(db(), b, StockDoc::Receipt).size(), 2);

    ASSERT_TRUE(deleteLine(db(), b, StockDoc::Receipt, dbInt(theirs[1].value(u"iid"_s))).ok());
    const Result<QString> saved = saveDocument(db(), b, StockDoc::Receipt);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value, u"RK26030100200001");
    EXPECT_EQ(stockOf(u"矿泉水"_s), m("14"));
    EXPECT_EQ(stockOf(u"薯片"_s), m("3"));
}

// A line of an item without a stock row is archived and moves nothing; a stored number whose
// serial is no number does not stop the numbering.
TEST_P(StockDocumentsTest, OddDataDoesNotBlockASave)
{
    db().exec(u"insert into cprkbbak(xmmc, djh, iid) values('旧', 'RK260301001ABCDE', 900)"_s);
    db().exec(u"insert into cprkbbak(xmmc, djh, iid) values('旧', 'RK26030100100007', 901)"_s);
    ASSERT_TRUE(add(StockDoc::Receipt, u"已删除的项目"_s, u"5"_s).ok());
    const Result<QString> saved = saveDocument(db(), m_session, StockDoc::Receipt);
    ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
    EXPECT_EQ(saved.value, u"RK26030100100008");
    EXPECT_EQ(count(u"select count(*) from cpkcb where xmmc = '已删除的项目'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from cprkbbak"_s), 3);
}

// A failure at the last write of a save, or at a line's insert, leaves everything as it was.
TEST_P(StockDocumentsTest, AFailedWriteLeavesNothingBehind)
{
    // Two lines of one item: after both are archived, its one stock move is the last write.
    ASSERT_TRUE(add(StockDoc::Receipt, u"可乐"_s, u"2"_s).ok());
    ASSERT_TRUE(add(StockDoc::Receipt, u"可乐"_s, u"3"_s).ok());
    const QString before = state();
    db().failMatching(QRegularExpression(u"kcsl = kcsl \\+ :sl"_s));
    const Result<QString> failed = saveDocument(db(), m_session, StockDoc::Receipt);
    db().clearFailure();
    EXPECT_EQ(failed.status, Outcome::Status::Refused);
    EXPECT_EQ(failed.text(), u"数据保存失败！");
    EXPECT_EQ(state(), before);

    db().failMatching(QRegularExpression(u"^insert into cprkb\\("_s));
    const Outcome refused = add(StockDoc::Receipt, u"薯片"_s, u"1"_s);
    db().clearFailure();
    EXPECT_EQ(refused.text(), u"数据保存失败！");
    EXPECT_EQ(state(), before);

    // Nothing half-done blocks the next save.
    ASSERT_TRUE(saveDocument(db(), m_session, StockDoc::Receipt).ok());
    EXPECT_EQ(stockOf(u"可乐"_s), m("10"));
}

// Two PCs save at once. Operators of the same id get consecutive numbers, and the same operator
// saving his lines twice applies each line once.
TEST_P(StockDocumentsTest, ConcurrentSavesNumberUniquelyAndApplyEachLineOnce)
{
    Session b = m_session;
    b.CurrentUserCode = u"b"_s; // another code, the same operator id: the same number stem
    ASSERT_TRUE(add(StockDoc::Issue, u"可乐"_s, u"1"_s).ok());
    ASSERT_TRUE(add(StockDoc::Issue, u"可乐"_s, u"2"_s, u"1"_s, &b).ok());
    {
        Transaction first(db());
        const Result<QString> mine = saveDocument(db(), m_session, StockDoc::Issue);
        ASSERT_TRUE(mine.ok());
        const QString theirs
            = secondPcWhileOpen(first, [&](Tdbhouse &pc2) { return saveDocument(pc2, b, StockDoc::Issue).value; });
        EXPECT_EQ(mine.value, u"CK26030100100001");
        EXPECT_EQ(theirs, u"CK26030100100002");
    }
    EXPECT_EQ(stockOf(u"可乐"_s), m("2"));

    ASSERT_TRUE(add(StockDoc::Issue, u"矿泉水"_s, u"4"_s).ok());
    {
        Transaction first(db());
        ASSERT_TRUE(saveDocument(db(), m_session, StockDoc::Issue).ok());
        const Outcome::Status again = secondPcWhileOpen(
            first, [&](Tdbhouse &pc2) { return saveDocument(pc2, m_session, StockDoc::Issue).status; });
        EXPECT_EQ(again, Outcome::Status::Silent);
    }
    EXPECT_EQ(stockOf(u"矿泉水"_s), m("6"));
    EXPECT_EQ(count(u"select count(*) from cpckbbak"_s), 3);
    EXPECT_EQ(count(u"select count(distinct djh) from cpckbbak"_s), 3);
}

// The item list: initials in either letter case or the name's beginning, within a class.
TEST_P(StockDocumentsTest, ItemSearchByInitialsOrNameWithinAClass)
{
    const auto names = [&](const QString &text, const QString &itemClass) {
        QStringList out;
        for (const Row &r : findStock(db(), text, itemClass))
            out << dbText(r.value(u"xmmc"_s));
        return out;
    };
    const QString all = stocktext::allClasses();
    EXPECT_EQ(names(u"KL"_s, all), QStringList {u"可乐"_s});
    EXPECT_EQ(names(u"矿"_s, all), QStringList {u"矿泉水"_s});
    EXPECT_EQ(names(u"k"_s, all), (QStringList {u"可乐"_s, u"矿泉水"_s}));
    EXPECT_EQ(names(u"k"_s, u"零食"_s), QStringList());
    EXPECT_EQ(names({}, u"零食"_s), QStringList {u"薯片"_s});
    EXPECT_EQ(names(u"%"_s, all), QStringList());
    EXPECT_EQ(names({}, all).size(), 3);
    EXPECT_EQ(stockClasses(db()), (QStringList {all, u"零食"_s, u"饮料"_s}));

    // Opening a window drops the stock rows of items that are gone.
    db().exec(u"delete from sfxmb where xmmc = '薯片'"_s);
    removeOrphanStock(db());
    EXPECT_EQ(names({}, all), (QStringList {u"可乐"_s, u"矿泉水"_s}));
}

// A database of the first schema gets the owner column on the working tables and archives,
// last in the row, and whole-row archiving works on it.
TEST_P(StockDocumentsTest, UpgradeAddsTheLineOwner)
{
    for (const char *t : {"cprkb", "cprkbbak", "cpckb", "cpckbbak"})
        db().exec(u"alter table %1 drop column czydm"_s.arg(QLatin1String(t)));
    db().exec(u"insert into cprkb(xmmc, rksl) values('可乐', 2)"_s);
    db().exec(u"update schema_version set version = 1"_s);
    Schema::ensure(db());
    for (const char *t : {"cprkb", "cprkbbak", "cpckb", "cpckbbak"}) {
        QStringList expected;
        for (const ColumnDef &c : Schema::table(QLatin1String(t))->columns)
            expected << c.name;
        EXPECT_EQ(db().columns(QLatin1String(t)).join(u',').toLower(), expected.join(u',').toLower()) << t;
    }
    // A line typed before the upgrade is saved by the next operator who saves.
    ASSERT_TRUE(saveDocument(db(), m_session, StockDoc::Receipt).ok());
    EXPECT_EQ(stockOf(u"可乐"_s), m("7"));
}

QUORVEL_BACKENDS(StockDocumentsTest);

} // namespace
