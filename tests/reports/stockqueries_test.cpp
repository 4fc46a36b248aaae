/*
 * Tests the stock windows per backend against StockQueryFixture's products, receipts, issues and
 * counts. It covers the queries through runQuery, the exports through stockExportRows, the void
 * and line-delete corrections, the checks asked before a correction, and the printed layouts.
 * Corrections are judged by the fixture's stockTexts (item and quantity) and archiveTexts (id,
 * number, item and state) taken before and after each call. failMatching injects write failures
 * and secondPcWhileOpen adds a competing connection, to show that a correction is all-or-nothing
 * and happens only once.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QRegularExpression>

#include "core/report/pagemodel.h"
#include "core/report/reportengine.h"
#include "reports/stockqueries.h"
#include "reports/stockqueryfixture.h"
#include "stock/stockarchive.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class StockQueriesTest : public StockQueryFixture {
protected:
    // Each row as "a|b|c" over the given columns; numbers in their plain form.
    static QStringList rowTexts(const Rows &rows, const QStringList &columns)
    {
        QStringList out;
        for (const Row &r : rows) {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant v = r.value(c);
                const bool number = QStringList {u"kcsl"_s, u"dj"_s, u"kcje2"_s, u"rksl"_s, u"cksl"_s, u"rkje"_s,
                    u"ckje"_s, u"pdsl"_s, u"yksl"_s}
                                        .contains(c);
                cells << (number ? Money::fromVariant(v).toPlainString() : dbText(v));
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // The first page the query's layout prints of the rows the query finds.
    ReportPage printed(const StockQuery &query, const QVariantMap &criteria)
    {
        const Result<QueryResult> r = runQuery(db(), query.query, {{}, {}, criteria});
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        const PageModel model = query.query.layout().render(r.value.rows, Clock::now());
        EXPECT_EQ(model.pageCount(), 1);
        return model.pages.value(0);
    }
    // Dates default to empty, which the document cases use for an unbounded range.
    static QueryInput in(QVariantMap criteria, const QString &from = {}, const QString &to = {})
    {
        return {from, to, std::move(criteria)};
    }
    // State defaults to 正常, so voided documents stay out unless a case asks for 作废.
    static QVariantMap doc(
        const QString &cls, const QString &djh = {}, const QString &initials = {}, const QString &state = u"正常"_s)
    {
        return {{u"cplb"_s, cls}, {u"djh"_s, djh}, {u"pyjsm"_s, initials}, {u"zt"_s, state}};
    }
};

// Every window's rows against the fixture's hand-computed figures, and each
// window's empty-result and class refusal.
TEST_P(StockQueriesTest, RowsOfEachQuery)
{
    const QString all = u"所有类别"_s;
    const QStringList stockCols {u"cplb"_s, u"xmmc"_s, u"kcsl"_s, u"kcje2"_s};
    const QStringList docCols {u"djh"_s, u"xmmc"_s};
    struct Case {
        const char *what;
        StockQuery query;
        QueryInput input;
        QStringList columns;
        QStringList rows;
        QString refusal; // empty: a result is expected
    };
    // Initials match as a case-insensitive prefix: k finds both drinks, and KQ only 矿泉水. _l finds
    // nothing, because the underscore is taken as typed text. Without dates the receipts list
    // RK001's three lines and RK002, and leave out RK003, which is voided. With a class chosen the
    // number must be whole, so RK00 finds nothing. 2026-02-30 is refused as a bad date. The count
    // difference is the counted quantity minus stock: 5-4=1 and 9-10=-1.
    const QList<Case> cases {
        {"stock, every class", stockOnHandQuery(), in({{u"cplb"_s, all}}), stockCols,
            {u"零食|薯片|3|12"_s, u"饮料|可乐|5|12.5"_s, u"饮料|矿泉水|10|12"_s}},
        {"stock, initials as a prefix", stockOnHandQuery(), in({{u"cplb"_s, all}, {u"pyjsm"_s, u"k"_s}}), stockCols,
            {u"饮料|可乐|5|12.5"_s, u"饮料|矿泉水|10|12"_s}},
        {"stock, a class and initials", stockOnHandQuery(), in({{u"cplb"_s, u"饮料"_s}, {u"pyjsm"_s, u"kq"_s}}),
            stockCols, {u"饮料|矿泉水|10|12"_s}},
        {"stock, initials in either case", stockOnHandQuery(), in({{u"cplb"_s, all}, {u"pyjsm"_s, u"KQ"_s}}), stockCols,
            {u"饮料|矿泉水|10|12"_s}},
        {"stock, a wildcard is typed text", stockOnHandQuery(), in({{u"cplb"_s, all}, {u"pyjsm"_s, u"_l"_s}}),
            stockCols, {}, u"没有查询到您需要的数据！"_s},
        {"stock, no class chosen", stockOnHandQuery(), in({{u"cplb"_s, QString()}}), stockCols, {},
            u"请选择产品类别！"_s},
        {"receipts, no dates", receiptQuery(), in(doc(all)), {u"djh"_s, u"xmmc"_s, u"rksl"_s, u"rkje"_s},
            {u"RK001|可乐|2|3"_s, u"RK001|矿泉水|4|4"_s, u"RK001|薯片|1|2"_s, u"RK002|可乐|3|4.5"_s}},
        {"receipts, a day to the same day", receiptQuery(), in(doc(all), u"2026-03-01"_s, u"2026-03-01"_s), docCols,
            {u"RK002|可乐"_s}},
        {"receipts, up to a day, its lines included", receiptQuery(), in(doc(all), {}, u"2026-02-27"_s), docCols,
            {u"RK001|可乐"_s, u"RK001|矿泉水"_s, u"RK001|薯片"_s}},
        {"receipts, from a day", receiptQuery(), in(doc(all), u"2026-02-28"_s), docCols, {u"RK002|可乐"_s}},
        {"receipts, number prefix", receiptQuery(), in(doc(all, u"RK002"_s)), docCols, {u"RK002|可乐"_s}},
        {"receipts, number prefix in either case", receiptQuery(), in(doc(all, u"rk002"_s)), docCols,
            {u"RK002|可乐"_s}},
        {"receipts, class, whole number and initials", receiptQuery(), in(doc(u"饮料"_s, u"RK001"_s, u"kq"_s)), docCols,
            {u"RK001|矿泉水"_s}},
        {"receipts, a class needs the whole number", receiptQuery(), in(doc(u"饮料"_s, u"RK00"_s)), docCols, {},
            u"没有您需要查询的数据！"_s},
        {"receipts, voided", receiptQuery(), in(doc(all, {}, {}, u"作废"_s)), docCols, {u"RK003|矿泉水"_s}},
        {"receipts, none", receiptQuery(), in(doc(u"零食"_s, {}, {}, u"作废"_s)), docCols, {},
            u"没有您需要查询的数据！"_s},
        {"receipts, bad date", receiptQuery(), in(doc(all), u"2026-02-30"_s), docCols, {}, u"日期格式不对！"_s},
        {"issues", issueQuery(), in(doc(all)), {u"djh"_s, u"xmmc"_s, u"cksl"_s, u"ckje"_s},
            {u"CK001|可乐|2|10"_s, u"CK001|薯片|1|6"_s, u"CK002|矿泉水|1|3"_s}},
        {"issues of a class", issueQuery(), in(doc(u"零食"_s)), docCols, {u"CK001|薯片"_s}},
        {"counts", countQuery(), in({{u"cplb"_s, all}}), {u"cplb"_s, u"xmmc"_s, u"kcsl"_s, u"pdsl"_s, u"yksl"_s},
            {u"零食|薯片|3|3|0"_s, u"饮料|可乐|4|5|1"_s, u"饮料|矿泉水|10|9|-1"_s}},
        {"counts by initials", countQuery(), in({{u"cplb"_s, u"饮料"_s}, {u"pyjsm"_s, u"kl"_s}}),
            {u"xmmc"_s, u"yksl"_s}, {u"可乐|1"_s}},
        {"counts, none", countQuery(), in({{u"cplb"_s, all}, {u"pyjsm"_s, u"zz"_s}}), {u"xmmc"_s}, {},
            u"没有找到您需要的数据！"_s},
    };
    // A refused case still has its rows compared, and these must be empty. No stock query gives
    // totals.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<QueryResult> r = runQuery(db(), c.query.query, c.input);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(r.ok()) << r.text().toStdString();
        } else {
            // A refusal is not ok(), and the message depends on the window: stock, documents and
            // counts each use their own no-data text.
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.text(), c.refusal);
        }
        EXPECT_EQ(rowTexts(r.value.rows, c.columns), c.rows);
        EXPECT_TRUE(r.value.totals.isEmpty());
    }
}

// The exports select what the list selects: the stock export finds initials
// by prefix, the count export keeps to its class.
TEST_P(StockQueriesTest, ExportsFollowTheCriteriaOfTheList)
{
    // The export puts a caption row before the data and applies the list's prefix filter, so k
    // gives the two drinks with unit and price.
    const Result<TRowDatas> stock
        = stockExportRows(db(), stockOnHandQuery(), {{}, {}, {{u"cplb"_s, u"所有类别"_s}, {u"pyjsm"_s, u"k"_s}}});
    ASSERT_TRUE(stock.ok()) << stock.text().toStdString();
    EXPECT_EQ(stock.value,
        (TRowDatas {{u"产品类别"_s, u"项目名称"_s, u"单位"_s, u"单价"_s, u"库存数量"_s, u"库存金额"_s},
            {u"饮料"_s, u"可乐"_s, u"瓶"_s, u"2.5"_s, u"5"_s, u"12.5"_s},
            {u"饮料"_s, u"矿泉水"_s, u"瓶"_s, u"1.2"_s, u"10"_s, u"12"_s}}));

    // The count export adds the count date and keeps to 零食 alone.
    const Result<TRowDatas> count = stockExportRows(db(), countQuery(), {{}, {}, {{u"cplb"_s, u"零食"_s}}});
    ASSERT_TRUE(count.ok()) << count.text().toStdString();
    EXPECT_EQ(count.value,
        (TRowDatas {{u"产品类别"_s, u"项目名称"_s, u"单位"_s, u"库存数量"_s, u"盘点数量"_s, u"盈亏数量"_s, u"日期"_s},
            {u"零食"_s, u"薯片"_s, u"瓶"_s, u"3"_s, u"3"_s, u"0"_s, u"2026-02-25"_s}}));

    // zz matches no initials, so the export is refused with its own export text rather than the
    // list's.
    const Result<TRowDatas> none
        = stockExportRows(db(), countQuery(), {{}, {}, {{u"cplb"_s, u"所有类别"_s}, {u"pyjsm"_s, u"zz"_s}}});
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.text(), u"没有您需要导出的数据！");
    // With no class chosen the export is refused with the same text as the list.
    EXPECT_EQ(
        stockExportRows(db(), stockOnHandQuery(), {{}, {}, {{u"cplb"_s, QString()}}}).text(), u"请选择产品类别！");
}

// A void moves every line of the document back once and marks them void; a
// line delete moves only that line; a voided document is refused.
TEST_P(StockQueriesTest, VoidAndLineDeleteMoveStockBack)
{
    // Voiding RK001 takes its received 2, 4 and 1 back out of stock: 可乐 5→3, 矿泉水 10→6, 薯片 3→2. All
    // three of its archive lines become 作废, and RK002 stays 正常.
    ASSERT_TRUE(voidDocument(db(), StockDoc::Receipt, u"RK001"_s).ok());
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|3"_s, u"矿泉水|6"_s, u"薯片|2"_s}));
    EXPECT_EQ(archiveTexts(u"cprkbbak"_s),
        (QStringList {u"1|RK001|可乐|作废"_s, u"2|RK001|矿泉水|作废"_s, u"3|RK001|薯片|作废"_s, u"4|RK002|可乐|正常"_s,
            u"5|RK003|矿泉水|作废"_s}));
    // A second void of the same document is refused by its state and moves nothing.
    const Outcome again = voidDocument(db(), StockDoc::Receipt, u"RK001"_s);
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.text(), u"此单据号已是作废状态！");
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|3"_s, u"矿泉水|6"_s, u"薯片|2"_s}));

    // An issue's lines go back into stock.
    ASSERT_TRUE(voidDocument(db(), StockDoc::Issue, u"CK001"_s).ok());
    // Voiding CK001 returns its issued 2 可乐 and 1 薯片: 3+2=5 and 2+1=3.
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|5"_s, u"矿泉水|6"_s, u"薯片|3"_s}));

    // Issue archive id 3 is CK002's single 矿泉水, so deleting it brings 矿泉水 6→7 and removes the
    // line. Only CK001's two voided lines remain.
    ASSERT_TRUE(deleteArchivedLine(db(), StockDoc::Issue, 3).ok());
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|5"_s, u"矿泉水|7"_s, u"薯片|3"_s}));
    EXPECT_EQ(archiveTexts(u"cpckbbak"_s), (QStringList {u"1|CK001|可乐|作废"_s, u"2|CK001|薯片|作废"_s}));
    // Deleted already, or a line of a voided document: nothing moves.
    for (const qint64 iid : {3, 1}) {
        // id 3 is already gone and id 1 belongs to the voided CK001. Both give the generic failure
        // text and leave stock as it was.
        const Outcome refused = deleteArchivedLine(db(), StockDoc::Issue, iid);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.text(), u"作废失败！");
    }
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|5"_s, u"矿泉水|7"_s, u"薯片|3"_s}));

    // Deleting one line of a receipt leaves the rest of it normal.
    ASSERT_TRUE(deleteArchivedLine(db(), StockDoc::Receipt, 4).ok());
    // Receipt id 4 is RK002's 3 可乐, so deleting it takes 可乐 5→2, while RK002 keeps no other line
    // to change.
    EXPECT_EQ(stockTexts(), (QStringList {u"可乐|2"_s, u"矿泉水|7"_s, u"薯片|3"_s}));
}

// The window's checks: a void line is refused with its window's text, else
// the question names the document or the item.
TEST_P(StockQueriesTest, ChecksBeforeACorrection)
{
    // These checks need no database. zt alone decides a refusal; djh fills the void question, and
    // xmmc fills the delete question.
    const QVariantMap normal {{u"djh"_s, u"RK001"_s}, {u"xmmc"_s, u"可乐"_s}, {u"zt"_s, u"正常"_s}};
    QVariantMap voided = normal;
    voided[u"zt"_s] = u"作废"_s;
    // The question names 入库 or 出库 by document kind, with the same djh.
    EXPECT_EQ(checkVoidDocument(StockDoc::Receipt, normal).questions,
        QStringList {u"您确定要整张作废入库单号为:RK001 单据吗？"_s});
    EXPECT_EQ(checkVoidDocument(StockDoc::Issue, normal).questions,
        QStringList {u"您确定要整张作废出库单号为:RK001 单据吗？"_s});
    EXPECT_EQ(checkDeleteArchivedLine(StockDoc::Receipt, normal).questions,
        QStringList {u"您确定要删除项目名称:可乐 的一条选中记录吗？"_s});
    EXPECT_EQ(checkVoidDocument(StockDoc::Issue, voided).text(), u"此单据号已是作废状态！");
    // On a voided line the refusal text depends on the window: a receipt line gets the document
    // text, an issue line the record text.
    EXPECT_EQ(checkDeleteArchivedLine(StockDoc::Receipt, voided).text(), u"此单据号已是作废状态！");
    EXPECT_EQ(checkDeleteArchivedLine(StockDoc::Issue, voided).text(), u"此条记录已是作废状态！");
}

// A failure at any write leaves archive and stock as they were.
TEST_P(StockQueriesTest, CorrectionsAreAllOrNothing)
{
    // Taken before any injected failure; every case must leave both exactly like this.
    const QStringList stock = stockTexts();
    const QStringList archive = archiveTexts(u"cprkbbak"_s);
    // Each pattern makes a matching statement fail. A void is failed at its archive update and at
    // its stock update, a line delete at its archive delete and at its stock update, so each write
    // of both corrections is covered.
    const struct {
        const char *pattern;
        bool wholeDocument;
    } failures[] = {{"^update cprkbbak", true}, {"^update cpkcb", true}, {"^delete from cprkbbak", false},
        {"^update cpkcb", false}};
    for (const auto &f : failures) {
        SCOPED_TRACE(f.pattern);
        db().failMatching(QRegularExpression(QString::fromLatin1(f.pattern)));
        const Outcome r = f.wholeDocument ? voidDocument(db(), StockDoc::Receipt, u"RK001"_s)
                                          : deleteArchivedLine(db(), StockDoc::Receipt, 2);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), u"作废失败！");
        // Stock and archive must both match the snapshot, so no write of the failed correction is
        // kept.
        EXPECT_EQ(stockTexts(), stock);
        EXPECT_EQ(archiveTexts(u"cprkbbak"_s), archive);
    }
}

// Two PCs void the same document, or delete the same line: the second waits
// for the first and then finds nothing left to correct, so the stock moves once.
TEST_P(StockQueriesTest, SecondPcCorrectingTheSameDocumentMovesNothing)
{
    // The cases share one database. Voiding CK001 returns 2 可乐 and 1 薯片 once (5→7, 3→4), and the
    // line delete then returns CK002's 1 矿泉水 (10→11) on top of that.
    const struct {
        const char *what;
        std::function<Outcome(Tdbhouse &)> correct;
        QString refusal;
        QStringList stock;
    } cases[] = {
        {"void", [](Tdbhouse &on) { return voidDocument(on, StockDoc::Issue, u"CK001"_s); },
            u"此单据号已是作废状态！"_s, {u"可乐|7"_s, u"矿泉水|10"_s, u"薯片|4"_s}},
        {"line delete", [](Tdbhouse &on) { return deleteArchivedLine(on, StockDoc::Issue, 3); }, u"作废失败！"_s,
            {u"可乐|7"_s, u"矿泉水|11"_s, u"薯片|4"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Outcome second;
        {
            // The first correction runs inside the open transaction first, and secondPcWhileOpen
            // tries the same correction from another connection before the block ends it. The
            // stock figures show that the first correction's writes are kept.
            Transaction first(db());
            ASSERT_TRUE(c.correct(db()).ok());
            second = secondPcWhileOpen(first, c.correct);
        }
        // The second attempt finds the document already voided or the line gone, so it is refused
        // and stock reflects a single move.
        EXPECT_FALSE(second.ok());
        EXPECT_EQ(second.text(), c.refusal);
        EXPECT_EQ(stockTexts(), c.stock);
    }
}

// The document layouts: one group per document with its number and date,
// the captions, the lines, the sums per document and over all, page numbers.
TEST_P(StockQueriesTest, DocumentLayoutGroupsByDocument)
{
    // RK001 groups 2+4+1=7 worth 9.00 and RK002 groups 3 worth 4.50, so the totals are 10 and
    // 13.50. The supplier caption and the group caption print once per document.
    const ReportPage page = printed(receiptQuery(), doc(u"所有类别"_s));
    EXPECT_TRUE(page.textList().contains(u"产品入库明细报表"_s));
    EXPECT_EQ(page.textsFrom(u"djh"_s), (QStringList {u"RK001"_s, u"RK002"_s}));
    EXPECT_EQ(page.textsFrom(u"date"_s), (QStringList {u"2026-02-27"_s, u"2026-03-01"_s}));
    EXPECT_EQ(page.textList().count(u"供应商名称"_s), 2);
    EXPECT_EQ(page.textsFrom(u"rksl"_s), (QStringList {u"2"_s, u"4"_s, u"1"_s, u"3"_s}));
    EXPECT_EQ(page.textsFrom(u"group_quantity"_s), (QStringList {u"7"_s, u"3"_s}));
    EXPECT_EQ(page.textsFrom(u"group_amount"_s), (QStringList {u"9.00"_s, u"4.50"_s}));
    EXPECT_EQ(page.textsFrom(u"total_quantity"_s), QStringList {u"10"_s});
    EXPECT_EQ(page.textsFrom(u"total_amount"_s), QStringList {u"13.50"_s});
    EXPECT_EQ(page.textList().count(u"合计栏："_s), 2);
    EXPECT_TRUE(page.textList().contains(u"总计栏"_s));
    EXPECT_EQ(page.textsFrom(u"page"_s), QStringList {u"1"_s});
    // Under each quantity caption the quantities, under the amount caption the amounts.
    const PageText *quantityCaption = page.find(u"入库数量"_s);
    ASSERT_TRUE(quantityCaption);
    // The total quantity 10 must start at the same left edge as the 入库数量 caption, that is, stand
    // in its column.
    EXPECT_EQ(page.texts.at(page.textList().indexOf(u"10"_s)).rect.left(), quantityCaption->rect.left());

    // Issues print no supplier caption. CK001 sums to 16.00, its 10 and 6, and CK002 to 3.00.
    const ReportPage issuePage = printed(issueQuery(), doc(u"所有类别"_s));
    EXPECT_TRUE(issuePage.textList().contains(u"产品出库明细报表"_s));
    EXPECT_FALSE(issuePage.textList().contains(u"供应商名称"_s));
    EXPECT_EQ(issuePage.textsFrom(u"group_amount"_s), (QStringList {u"16.00"_s, u"3.00"_s}));

    // A long document runs over pages: each carries its number, the sums come once at its end.
    QList<QVariantList> values;
    // Eighty lines of one document, each 1 at 2 worth 2, force a second page. The overall sum,
    // 80×2=160.00, must appear only once.
    for (int i = 0; i < 80; ++i)
        values << QVariantList {u"CK009"_s, u"2026-03-01 00:00:00"_s, u"饮料"_s, u"可乐"_s, u"瓶"_s, 1, 2, 2};
    const PageModel longDoc
        = stockDocumentLayout(StockDoc::Issue)
              .render(
                  makeReportRows(
                      {u"djh"_s, u"ckrq"_s, u"cplb"_s, u"xmmc"_s, u"dw"_s, u"cksl"_s, u"ckdj"_s, u"ckje"_s}, values),
                  Clock::now());
    ASSERT_GE(longDoc.pageCount(), 2);
    QStringList numbers, totals;
    for (const ReportPage &p : longDoc.pages) {
        numbers << p.textsFrom(u"page"_s);
        totals << p.textsFrom(u"total_amount"_s);
    }
    // Each page carries exactly one page number, counting from 1 up to the page count.
    EXPECT_EQ(numbers.size(), longDoc.pageCount());
    EXPECT_EQ(numbers.first(), u"1");
    EXPECT_EQ(numbers.last(), QString::number(longDoc.pageCount()));
    EXPECT_EQ(totals, QStringList {u"160.00"_s});
}

// The stock and count layouts print the rows the queries give, as both
// backends deliver them.
TEST_P(StockQueriesTest, StockAndCountLayouts)
{
    // The stock layout prints no group or total lines, and its amounts use two decimals.
    const ReportPage page = printed(stockOnHandQuery(), {{u"cplb"_s, u"所有类别"_s}});
    EXPECT_TRUE(page.textList().contains(u"产品库存报表"_s));
    EXPECT_EQ(page.textsFrom(u"kcsl"_s), (QStringList {u"3"_s, u"5"_s, u"10"_s}));
    EXPECT_EQ(page.textsFrom(u"kcje2"_s), (QStringList {u"12.00"_s, u"12.50"_s, u"12.00"_s}));
    EXPECT_FALSE(page.textList().contains(u"合计栏："_s));
    EXPECT_EQ(page.textsFrom(u"page"_s), QStringList {u"1"_s});

    // The count rows print differences 0, 1 and -1, each dated with the count day 2026-02-25.
    const ReportPage sheet = printed(countQuery(), {{u"cplb"_s, u"所有类别"_s}});
    EXPECT_TRUE(sheet.textList().contains(u"产品盘点报表"_s));
    EXPECT_EQ(sheet.textsFrom(u"yksl"_s), (QStringList {u"0"_s, u"1"_s, u"-1"_s}));
    EXPECT_EQ(sheet.textsFrom(u"pdrq"_s), QStringList(3, u"2026-02-25"_s));
}

} // namespace

// A database made before the number indexes of the stock archives gets them.
TEST_P(StockQueriesTest, AnOlderDatabaseGetsTheArchiveNumberIndexes)
{
    // Both indexes exist on a new database and must exist again after upgradeWithout upgrades from
    // the step before them.
    const QStringList names {u"cprkbbak_djh_like"_s, u"cpckbbak_djh_like"_s};
    EXPECT_EQ(indexesPresent(names), 2);
    upgradeWithout(names, 6); // the step before them
    EXPECT_EQ(indexesPresent(names), 2);
}

// Runs the suite once per database backend.
QUORVEL_BACKENDS(StockQueriesTest);
