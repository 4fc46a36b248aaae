/*
 * Builds the manager's settled-bill queries and their printed layouts. onHeaders holds the setup
 * for queries on the bill headers of ftxhhzb, which use iid as insertion order. The
 * income-by-class query reads the lines of ftxhmxb instead. billQueryDefs lists the four queries.
 * billLinesGrid and billLinesLayout describe the columns of one bill's lines.
 */
#include "reports/billqueries.h"

#include "reports/querycolumn.h"
#include "reports/querylayout.h"
#include "reports/texts.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

// Fetched once when the program starts, and shared by every layout below.
const QString MoneyMask = querymask::money();
const QString TimeMask = querymask::time();
const QString DayMask = querymask::day();

// Passes straight to queryColumn, so DateTime columns get its 140-pixel width.
GridColumn col(const QString &name, const QString &caption, CellKind kind = CellKind::Text, bool hidden = false)
{
    return queryColumn(name, caption, kind, hidden);
}

QueryDef onHeaders(const QString &window, const QString &caption)
{
    QueryDef q;
    q.window = window;
    q.caption = caption;
    q.table = u"ftxhhzb"_s;
    // Headers are numbered in insertion order by iid.
    q.insertionOrder = u"iid"_s;
    return q;
}

} // namespace

QueryDef billListQuery()
{
    QueryDef q = onHeaders(u"TFormjzmxcx"_s, u"每笔结帐明细查询"_s);
    q.fromCaption = u"结帐日期从"_s;
    // Positional initialisation: it depends on QueryCriterion's field order. analyses.cpp fills
    // the same slots by name: name, caption, column, pickSql, allEntry, noneChosen.
    q.criteria = {{u"jzr"_s, u"收银员"_s, u"jzr"_s, u"select loginuser from userk order by dm"_s, u"所有员工"_s,
        u"请先选择收银员"_s}};
    q.grid.columns
        = {col(u"fjh"_s, u"船号"_s), col(u"djsj"_s, u"登记时间"_s, CellKind::DateTime), col(u"scsj"_s, u"上船时间"_s),
            col(u"jzsj"_s, u"结帐时间"_s, CellKind::DateTime), col(u"xsje"_s, u"消费金额"_s, CellKind::Money),
            col(u"zkhje"_s, u"打折后金额"_s, CellKind::Money), col(u"btje"_s, u"吧台金额"_s, CellKind::Money, true),
            col(u"cbje"_s, u"厨部金额"_s, CellKind::Money, true), col(u"qtje"_s, u"其它(计时)金额"_s, CellKind::Money),
            col(u"jzfs"_s, u"结帐方式"_s), col(u"reallsh"_s, u"结帐单号"_s), col(u"khkh"_s, u"会员卡号/签单"_s),
            col(u"rs"_s, u"人数"_s, CellKind::Number), col(u"fpje"_s, u"发票金额"_s, CellKind::Money)};
    q.gridHint = u"双击查看消费明细"_s;
    // The grid's columns and what the layout prints besides.
    q.select = u"fjh, djsj, scsj, jzsj, xsje, zkhje, btje, cbje, qtje, jzfs, reallsh, khkh, rs, fpje, zjje, "
               "sgsryhje"_s;
    // Paged by iid alone, which is the insertion order set by onHeaders.
    q.pageBy({u"iid"_s});
    // btje and cbje are hidden in the grid but are still totalled.
    q.totals = {{u"消费金额合计"_s, u"xsje"_s}, {u"打折后合计"_s, u"zkhje"_s}, {u"吧台金额合计"_s, u"btje"_s},
        {u"厨部金额合计"_s, u"cbje"_s}, {u"其它金额合计"_s, u"qtje"_s}};
    q.emptyText = querytext::noQueryData();
    q.hasDetail = true;
    q.layout = billListLayout;
    return q;
}

QueryDef dailyTakingsQuery()
{
    QueryDef q = onHeaders(u"TFormmrcx"_s, u"日营业查询"_s);
    // One row per header, not per day: there is no group by, so a day with several bills shows
    // several rows ordered by djrq and iid.
    q.grid.columns = {col(u"djrq"_s, u"日期"_s, CellKind::Date), col(u"xsje"_s, u"销售金额"_s, CellKind::Money),
        col(u"btje"_s, u"吧台金额"_s, CellKind::Money, true), col(u"cbje"_s, u"厨部金额"_s, CellKind::Money, true),
        col(u"qtje"_s, u"其它(计时)金额"_s, CellKind::Money), col(u"rs"_s, u"人数"_s, CellKind::Number),
        col(u"fpje"_s, u"发票金额"_s, CellKind::Money), col(u"zjje"_s, u"赠卷金额"_s, CellKind::Money),
        col(u"sgsryhje"_s, u"其它优惠"_s, CellKind::Money)};
    q.select = u"djrq, xsje, btje, cbje, qtje, rs, fpje, zjje, sgsryhje"_s;
    q.pageBy({u"djrq"_s, u"iid"_s});
    q.totals = {{u"销售合计"_s, u"xsje"_s}, {u"吧台合计"_s, u"btje"_s}, {u"厨部合计"_s, u"cbje"_s},
        {u"其它合计"_s, u"qtje"_s}, {u"人数合计"_s, u"rs"_s, true}, {u"发票合计"_s, u"fpje"_s}};
    q.emptyText = querytext::noQueryData();
    q.layout = dailyTakingsLayout;
    return q;
}

QueryDef incomeByClassQuery()
{
    // Reads line rows rather than headers, summing zkhje for each xl class.
    QueryDef q;
    q.window = u"TFormflsrcx"_s;
    q.caption = u"分类收入查询"_s;
    q.table = u"ftxhmxb"_s;
    q.grid.columns = {col(u"xl"_s, u"类别"_s), col(u"expr1001"_s, u"收入金额"_s, CellKind::Money)};
    q.select = u"xl, sum(zkhje) as expr1001"_s;
    q.tail = u"group by xl order by xl"_s;
    // The total names the column zkhje, while the grid reads the alias expr1001.
    q.totals = {{u"销售金额合计"_s, u"zkhje"_s}};
    q.emptyText = querytext::noDataFound();
    q.totalsWhenEmpty = true;
    q.layout = incomeByClassLayout;
    return q;
}

QueryDef paymentMethodsQuery()
{
    // One row per jzfs, summing both amounts of its headers.
    QueryDef q = onHeaders(u"TFormjsfstj"_s, u"结算方式统计"_s);
    q.grid.columns = {col(u"jzfs"_s, u"结算方式"_s), col(u"expr1001"_s, u"销售金额"_s, CellKind::Money),
        col(u"expr1002"_s, u"打折后金额"_s, CellKind::Money)};
    q.select = u"jzfs, sum(xsje) as expr1001, sum(zkhje) as expr1002"_s;
    q.tail = u"group by jzfs order by jzfs"_s;
    q.totals = {{u"销售金额合计"_s, u"xsje"_s}, {u"打折后金额合计"_s, u"zkhje"_s}};
    q.emptyText = querytext::noDataFound();
    q.exportable = false;
    q.layout = paymentMethodsLayout;
    return q;
}

QList<QueryDef> billQueryDefs()
{
    return {billListQuery(), dailyTakingsQuery(), incomeByClassQuery(), paymentMethodsQuery()};
}

// The line fields of one bill. This grid has no select; the columns name the fields directly.
GridDef billLinesGrid()
{
    GridDef g;
    g.columns = {col(u"xmmcbz"_s, u"项目名称"_s), col(u"dw"_s, u"单位"_s),
        col(u"zkd"_s, u"打几折"_s, CellKind::Quantity), col(u"sl"_s, u"数量/小时"_s, CellKind::Quantity),
        col(u"yfhdj"_s, u"单价"_s, CellKind::Money), col(u"zkhje"_s, u"实收金额"_s, CellKind::Money),
        col(u"fwy"_s, u"服务人"_s), col(u"tcje"_s, u"提成金额"_s, CellKind::Money), col(u"khkh"_s, u"客户卡号/签单"_s),
        col(u"xhsj"_s, u"消费时长"_s), col(u"djsj"_s, u"登记时间"_s, CellKind::DateTime), col(u"scsj"_s, u"上船时间"_s),
        col(u"jzsj"_s, u"结帐时间"_s, CellKind::DateTime), col(u"jzr"_s, u"操作员"_s)};
    return g;
}

ReportLayout billListLayout()
{
    // Thirteen columns across the landscape page, each with room for 9999999.99.
    QueryLayoutShape s {u"结帐汇总表"_s,
        {{u"船号"_s, u"fjh"_s, 12, {}}, {u"结帐时间"_s, u"jzsj"_s, 36, TimeMask},
            {u"消费金额"_s, u"xsje"_s, 20, MoneyMask}, {u"打折后金额"_s, u"zkhje"_s, 20, MoneyMask},
            {u"吧台金额"_s, u"btje"_s, 20, MoneyMask}, {u"其它金额"_s, u"qtje"_s, 20, MoneyMask},
            {u"结帐方式"_s, u"jzfs"_s, 17, {}}, {u"会员卡号/签单"_s, u"khkh"_s, 22, {}}, {u"人数"_s, u"rs"_s, 10, {}},
            {u"发票金额"_s, u"fpje"_s, 20, MoneyMask}, {u"赠卷金额"_s, u"zjje"_s, 20, MoneyMask},
            {u"其它(计时)优惠"_s, u"sgsryhje"_s, 23, MoneyMask}, {u"结帐单号"_s, u"reallsh"_s, 31, {}}},
        {{2, u"SUM(xsje)"_s}, {3, u"SUM(zkhje)"_s}, {4, u"SUM(btje)"_s}, {5, u"SUM(qtje)"_s}, {8, u"SUM(rs)"_s, u"0"_s},
            {9, u"SUM(fpje)"_s}, {10, u"SUM(zjje)"_s}, {11, u"SUM(sgsryhje)"_s}},
        true};
    // A smaller font lets the thirteen columns fit across the page.
    s.fontPixels = 11;
    return queryLayout(s);
}

ReportLayout dailyTakingsLayout()
{
    // There is no cbje column, so the sums run over positions 1 to 7 in order.
    return queryLayout({u"营业报表"_s,
        {{u"日期"_s, u"djrq"_s, 23, DayMask}, {u"销售金额"_s, u"xsje"_s, 22, MoneyMask},
            {u"吧台金额"_s, u"btje"_s, 22, MoneyMask}, {u"其它(计时)金额"_s, u"qtje"_s, 26, MoneyMask},
            {u"人数"_s, u"rs"_s, 12, {}}, {u"发票金额"_s, u"fpje"_s, 22, MoneyMask},
            {u"赠卷金额"_s, u"zjje"_s, 22, MoneyMask}, {u"其它优惠"_s, u"sgsryhje"_s, 22, MoneyMask}},
        {{1, u"SUM(xsje)"_s}, {2, u"SUM(btje)"_s}, {3, u"SUM(qtje)"_s}, {4, u"SUM(rs)"_s, u"0"_s}, {5, u"SUM(fpje)"_s},
            {6, u"SUM(zjje)"_s}, {7, u"SUM(sgsryhje)"_s}}});
}

ReportLayout incomeByClassLayout()
{
    // The sum refers to the select alias expr1001 rather than zkhje.
    QueryLayoutShape s {u"分类收入报表"_s,
        {{u"类别"_s, u"xl"_s, 50, {}}, {u"收入金额"_s, u"expr1001"_s, 30, MoneyMask}}, {{1, u"SUM(expr1001)"_s}}};
    s.twoColumns = true;
    return queryLayout(s);
}

ReportLayout paymentMethodsLayout()
{
    // Positions 1 and 2 sum the two aliases from paymentMethodsQuery.
    QueryLayoutShape s {u"结算方式统计报表"_s,
        {{u"结算方式"_s, u"jzfs"_s, 35, {}}, {u"销售金额"_s, u"expr1001"_s, 25, MoneyMask},
            {u"打折后金额"_s, u"expr1002"_s, 25, MoneyMask}},
        {{1, u"SUM(expr1001)"_s}, {2, u"SUM(expr1002)"_s}}};
    s.twoColumns = true;
    return queryLayout(s);
}

ReportLayout billLinesLayout()
{
    // No sums. jzsj is printed under the caption 记帐时间.
    return queryLayout({u"消费明细报表"_s,
        {{u"项目名称"_s, u"xmmcbz"_s, 36, {}}, {u"单位"_s, u"dw"_s, 12, {}}, {u"打几折"_s, u"zkd"_s, 14, {}},
            {u"数量"_s, u"sl"_s, 16, {}}, {u"单价"_s, u"yfhdj"_s, 22, MoneyMask},
            {u"实收金额"_s, u"zkhje"_s, 22, MoneyMask}, {u"登记时间"_s, u"djsj"_s, 39, TimeMask},
            {u"记帐时间"_s, u"jzsj"_s, 39, TimeMask}, {u"会员卡号/签单"_s, u"khkh"_s, 30, {}},
            {u"操作员"_s, u"jzr"_s, 20, {}}},
        {}, true});
}

} // namespace quorvel
