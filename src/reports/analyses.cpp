/*
 * Builds the query descriptions and printed layouts of the manager's commission, sales,
 * return/gift and credit analyses. Each query function fills a fresh QueryDef with its source
 * table, date handling, criteria, grid columns and select list. The select aliases match the grid
 * column names. The rest is the grouping or order tail, paging keys, totals and the layout
 * function used for printing. waiterPage holds the setup shared by the two waiter pages.
 * soldQuantity builds the quantity sum that item sales uses both as a column and as an ordering.
 * analysisQueryDefs lists three of the queries; the waiter and return/gift queries are not in that
 * list.
 */
#include "reports/analyses.h"

#include "core/vocabulary.h"
#include "reports/querycolumn.h"
#include "reports/querylayout.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

using Kind = QueryCriterion::Kind;
using Match = QueryCriterion::Match;

// The waiter pages: a name prefix, the dates optional, lines with a waiter only.
QueryDef waiterPage(const QString &window, const QString &caption)
{
    // Both waiter pages read the settled lines of ftxhmxb, and filter by a prefix of the fwy name.
    QueryDef q;
    q.window = window;
    q.caption = caption;
    q.table = u"ftxhmxb"_s;
    q.criteria = {
        {.name = u"Edit3"_s, .caption = u"员工姓员"_s, .column = u"fwy"_s, .kind = Kind::Text, .match = Match::Prefix}};
    q.datesOptional = true;
    // In SQL a null fwy also fails this test, so lines without a name are left out as well.
    q.condition = u"fwy <> ''"_s;
    q.totalsWhenEmpty = true; // nothing is said; the totals read 0
    return q;
}

// A time-fee line keeps its base price in sl, so it adds no quantity.
QString soldQuantity()
{
    // Lines whose xl equals the time-fee class count 0, and every other line counts its sl. For
    // example, lines with sl 2 and 1 plus a time-fee line with sl 45 sum to 3.
    return u"sum(case when xl = '%1' then 0 else sl end)"_s.arg(itemclass::timeFee());
}

} // namespace

QueryDef waiterLinesQuery()
{
    // The detail page: one grid row per line, in the same order as the select list.
    QueryDef q = waiterPage(u"TTabSheet1"_s, u"员工服务明细查询"_s);
    q.grid.columns = {queryColumn(u"fwy"_s, u"员工姓名"_s), queryColumn(u"tcje"_s, u"提成金额"_s, CellKind::Money),
        queryColumn(u"xmmcbz"_s, u"项目名称"_s), queryColumn(u"xhsj"_s, u"消费时长"_s),
        queryColumn(u"yfhdj"_s, u"单价"_s, CellKind::Money), queryColumn(u"zkhje"_s, u"实收金额"_s, CellKind::Money),
        queryColumn(u"djsj"_s, u"登记时间"_s, CellKind::DateTime), queryColumn(u"scsj"_s, u"上船时间"_s),
        queryColumn(u"jzsj"_s, u"结帐时间"_s, CellKind::DateTime), queryColumn(u"jzr"_s, u"操作员"_s),
        queryColumn(u"bz"_s, u"备注"_s)};
    q.select = u"fwy, tcje, xmmcbz, xhsj, yfhdj, zkhje, djsj, scsj, jzsj, jzr, bz"_s;
    // iid comes last, to break ties between lines of the same date and waiter.
    q.pageBy({u"djrq"_s, u"fwy"_s, u"iid"_s});
    // sum(1) counts the lines.
    q.totals = {{u"总记录数："_s, u"1"_s, true}, {u"总提成金额"_s, u"tcje"_s}};
    return q;
}

QueryDef waiterTotalsQuery()
{
    // The summary page: one row per waiter, with the commission summed under the alias the grid
    // column reads.
    QueryDef q = waiterPage(u"TTabSheet2"_s, u"提成金额汇总"_s);
    q.grid.columns = {queryColumn(u"fwy"_s, u"员工姓名"_s), queryColumn(u"expr1001"_s, u"提成金额"_s, CellKind::Money)};
    q.select = u"fwy, sum(tcje) as expr1001"_s;
    // No paging keys here; the grouped rows come back ordered by waiter name.
    q.tail = u"group by fwy order by fwy"_s;
    q.totals = {{u"总提成金额"_s, u"tcje"_s}};
    return q;
}

QueryDef staffCommissionQuery()
{
    // Commission rows of ygtcb, bounded by their rq date.
    QueryDef q;
    q.window = u"TFormygtc"_s;
    q.caption = u"服务员提成查询"_s;
    q.table = u"ygtcb"_s;
    q.dateColumn = u"rq"_s;
    // The pick list is filled from the staff table. allEntry adds an entry for every employee, and
    // noneChosen is the message shown when nothing is picked.
    q.criteria = {{.name = u"ygxm"_s,
        .caption = u"员工姓名"_s,
        .column = u"ygxm"_s,
        .pickSql = u"select ygxm from fwydjb order by bmmc, xh, ygxm"_s,
        .allEntry = u"所有员工"_s,
        .noneChosen = u"请选择员工！"_s}};
    q.grid.columns = {queryColumn(u"xmmc"_s, u"项目名称"_s), queryColumn(u"xmdj"_s, u"销售单价"_s, CellKind::Money),
        queryColumn(u"sl"_s, u"销售数量"_s, CellKind::Quantity),
        queryColumn(u"dwtcje"_s, u"单个提成金额"_s, CellKind::Money),
        queryColumn(u"ztcje"_s, u"总提成金额"_s, CellKind::Money), queryColumn(u"ygxm"_s, u"员工姓名"_s),
        queryColumn(u"rq"_s, u"日期"_s, CellKind::Date)};
    q.select = u"xmmc, xmdj, sl, dwtcje, ztcje, ygxm, rq"_s;
    // A year holds 200,000 rows: the grid reads them a page at a time.
    q.pageBy({u"ygxm"_s, u"rq"_s, u"zdlsh"_s, u"xmmc"_s, u"iid"_s});
    q.orderIndexed = true; // ygtcb_order
    q.insertionOrder = u"iid"_s;
    q.totals = {{u"数量合计"_s, u"sl"_s}, {u"总提成金额合计"_s, u"ztcje"_s}};
    q.emptyText = analysistext::noResult();
    q.exportable = false;
    q.layout = staffCommissionLayout;
    return q;
}

QueryDef itemSalesQuery()
{
    // Reads ftxhmxb lines and shows one row per item name, with the two class filters and a choice
    // of ordering.
    QueryDef q;
    q.window = u"TFormsffx"_s;
    q.caption = u"收费项目销售分析"_s;
    q.table = u"ftxhmxb"_s;
    // dl and xl are editable lists filled from the distinct values in sfxmb. RadioGroup1 gives two
    // order clauses; each choice holds a caption, the clause and a button name.
    q.criteria = {{.name = u"ComboBox1"_s,
                      .caption = u"大类"_s,
                      .column = u"dl"_s,
                      .pickSql = u"select distinct dl from sfxmb order by dl"_s,
                      .kind = Kind::EditableList},
        {.name = u"ComboBox2"_s,
            .caption = u"小类"_s,
            .column = u"xl"_s,
            .pickSql = u"select distinct xl from sfxmb order by xl"_s,
            .kind = Kind::EditableList},
        {.name = u"RadioGroup1"_s,
            .kind = Kind::Order,
            .choices = {{u"销售数量排序"_s, u"order by %1 desc, xmmc"_s.arg(soldQuantity()), u"RadioButton1"_s},
                {u"销售金额排序"_s, u"order by sum(xsje) desc, xmmc"_s, u"RadioButton2"_s}}}};
    q.grid.columns = {queryColumn(u"xmmc"_s, u"项目名称"_s), queryColumn(u"sl"_s, u"总消费数量"_s, CellKind::Quantity),
        queryColumn(u"xsje"_s, u"总销售金额"_s, CellKind::Money),
        queryColumn(u"zkhje"_s, u"打折后总金额"_s, CellKind::Money)};
    // Grouped by the plain name: returns (negative) and gifts (free) count in their item.
    q.select = u"xmmc, %1 as sl, sum(xsje) as xsje, sum(zkhje) as zkhje"_s.arg(soldQuantity());
    // No order here; the chosen RadioGroup1 clause supplies one.
    q.tail = u"group by xmmc"_s;
    q.emptyText = analysistext::noResult();
    q.layout = itemSalesLayout;
    return q;
}

QueryDef returnsGiftsQuery()
{
    // Lists single lines of ftxhmxb that carry the return or gift marker in xmmcbz.
    QueryDef q;
    q.window = u"TFormtdcx"_s;
    q.caption = u"商品退单赠单查询"_s;
    q.table = u"ftxhmxb"_s;
    // The chosen entry's marker text is matched against xmmcbz with ContainsWritten. narrowsOnly
    // is set for this criterion. The optional Edit3 filters by fjh.
    q.criteria = {{.name = u"ComboBox1"_s,
                      .caption = u"查询类型"_s,
                      .column = u"xmmcbz"_s,
                      .noneChosen = u"请先选择查询类型"_s,
                      .match = Match::ContainsWritten,
                      .choices = {{analysistext::returnsEntry(), linemarker::returned(), {}},
                          {analysistext::giftsEntry(), linemarker::gift(), {}}},
                      .narrowsOnly = true},
        {.name = u"Edit3"_s, .caption = u"餐台号"_s, .column = u"fjh"_s, .kind = Kind::Text}};
    // The quantity and reason captions use false, like the layout bound below.
    q.grid.columns = {queryColumn(u"fjh"_s, u"餐台号"_s), queryColumn(u"xmmc"_s, u"项目名称"_s),
        queryColumn(u"yfhdj"_s, u"单价"_s, CellKind::Money),
        queryColumn(u"sl"_s, analysistext::quantityCaption(false), CellKind::Quantity),
        queryColumn(u"je"_s, u"金额"_s, CellKind::Money), queryColumn(u"sgdh"_s, u"手工单号"_s),
        queryColumn(u"reallsh"_s, u"结帐单号"_s), queryColumn(u"bz"_s, analysistext::reasonCaption(false)),
        queryColumn(u"djsj"_s, u"时间"_s, CellKind::DateTime)};
    // A return keeps its reason in bz, a gift in tdyy. The amount of a gift
    // is what was given away: its own amounts are 0 but it keeps its price.
    q.select = u"fjh, xmmcbz as xmmc, yfhdj, sl, yfhdj*sl as je, sgdh, reallsh, "
               "case when %1 then tdyy else bz end as bz, djsj"_s.arg(
                   linemarker::markedSql(u"xmmcbz"_s, linemarker::gift()));
    // A year holds thousands of returns: the grid reads them a page at a time.
    q.pageBy({u"fjh"_s, u"djsj"_s, u"iid"_s});
    // iid is the last paging key but is not in the select list, so the paged select adds it.
    q.pageSelect = q.select + u", iid"_s;
    // Lines keep their open line's iid; their bill's header is numbered when it is settled.
    q.insertionOrder = u"(select max(h.iid) from ftxhhzb h where h.reallsh = ftxhmxb.reallsh)"_s;
    // The amount total repeats yfhdj*sl, because je is only an alias in the select.
    q.totals = {{u"数量合计"_s, u"sl"_s}, {u"金额合计"_s, u"yfhdj*sl"_s}};
    q.emptyText = querytext::noQueryData();
    q.exportable = false;
    // The layout slot takes no argument, so the lambda binds the returns form of the layout.
    q.layout = [] { return returnsGiftsLayout(false); };
    return q;
}

QueryDef creditBillsQuery()
{
    // Settled bill headers paid on credit, joined to qddwb to reach the unit. Every column is
    // qualified with h.
    QueryDef q;
    q.window = u"TFormqdcx"_s;
    q.caption = u"签单挂帐查询"_s;
    q.table = u"ftxhhzb h join qddwb d on h.khkh = d.dwbh"_s;
    q.dateColumn = u"h.djrq"_s;
    // Only headers whose jzfs equals the credit payment method text are included.
    q.condition = u"h.jzfs = '%1'"_s.arg(paymethod::credit());
    q.emptyDateText = u"请输入日期！"_s;
    // Shown as code and name, bound as the code.
    q.criteria = {{.name = u"khkh"_s,
        .caption = u"挂帐单位"_s,
        .column = u"h.khkh"_s,
        .pickSql = u"select dwbh || ' ' || coalesce(dwmc, ''), dwbh from qddwb order by iid"_s,
        .allEntry = u"所有"_s,
        .noneChosen = u"请选择挂帐单位"_s}};
    q.grid.columns = {queryColumn(u"khkh"_s, u"挂帐单位"_s), queryColumn(u"fjh"_s, u"餐台号"_s),
        queryColumn(u"djsj"_s, u"就餐时间"_s, CellKind::DateTime),
        queryColumn(u"jzsj"_s, u"挂帐时间"_s, CellKind::DateTime),
        queryColumn(u"xsje"_s, u"消费金额"_s, CellKind::Money),
        queryColumn(u"zkhje"_s, u"打折后金额"_s, CellKind::Money),
        queryColumn(u"btje"_s, u"吧台金额"_s, CellKind::Money),
        queryColumn(u"cbje"_s, u"厨部金额"_s, CellKind::Money, true),
        queryColumn(u"qtje"_s, u"其它金额"_s, CellKind::Money), queryColumn(u"rs"_s, u"人数"_s, CellKind::Number),
        queryColumn(u"fpje"_s, u"发票金额"_s, CellKind::Money), queryColumn(u"reallsh"_s, u"结帐单号"_s),
        queryColumn(u"sgdh"_s, u"手工单号"_s)};
    q.select = u"h.khkh, h.fjh, h.djsj, h.jzsj, h.xsje, h.zkhje, h.btje, h.cbje, h.qtje, h.rs, h.fpje, h.reallsh, "
               "h.sgdh"_s;
    // No paging keys: the rows come back in one pass, ordered by fjh and then iid.
    q.tail = u"order by h.fjh, h.iid"_s;
    q.emptyText = analysistext::noResult();
    q.exportable = false;
    q.layout = creditBillsLayout;
    return q;
}

QList<QueryDef> analysisQueryDefs()
{
    // Staff commission, item sales and credit bills only.
    return {staffCommissionQuery(), itemSalesQuery(), creditBillsQuery()};
}

ReportLayout staffCommissionLayout()
{
    // The shape is: title, columns (caption, field, width, mask), then sums by column position.
    // Here position 1 is sl and 4 is ztcje.
    QueryLayoutShape s {u"员工提成报表"_s,
        {{u"项目名称"_s, u"xmmc"_s, 50, {}}, {u"数量"_s, u"sl"_s, 18, {}},
            {u"单价"_s, u"xmdj"_s, 22, querymask::money()}, {u"单位提成金额"_s, u"dwtcje"_s, 28, querymask::money()},
            {u"总提成金额"_s, u"ztcje"_s, 26, querymask::money()}, {u"日期"_s, u"rq"_s, 28, querymask::day()}},
        {{1, u"SUM(sl)"_s, {}}, {4, u"SUM(ztcje)"_s}}};
    // The report is grouped by employee, the first paging key of staffCommissionQuery.
    s.groupBy = u"ygxm"_s;
    s.groupCaption = u"员工姓名"_s;
    return queryLayout(s);
}

ReportLayout itemSalesLayout()
{
    // No sums: each row is already a total for one item.
    return queryLayout({u"收费项目销售分析"_s,
        {{u"项目名称"_s, u"xmmc"_s, 60, {}}, {u"总消费数量"_s, u"sl"_s, 30, {}},
            {u"总销售金额"_s, u"xsje"_s, 35, querymask::money()},
            {u"打折后总金额"_s, u"zkhje"_s, 35, querymask::money()}},
        {}});
}

ReportLayout returnsGiftsLayout(bool gifts)
{
    // The title and two captions follow gifts. The sums at positions 3 and 4 fall on sl and je,
    // the alias from returnsGiftsQuery.
    return queryLayout({gifts ? u"赠单查询报表"_s : u"退单查询报表"_s,
        {{u"房间号"_s, u"fjh"_s, 16, {}}, {u"项目名称"_s, u"xmmc"_s, 34, {}},
            {u"单价"_s, u"yfhdj"_s, 22, querymask::money()}, {analysistext::quantityCaption(gifts), u"sl"_s, 16, {}},
            {u"金额"_s, u"je"_s, 22, querymask::money()}, {u"手工单号"_s, u"sgdh"_s, 16, {}},
            {analysistext::reasonCaption(gifts), u"bz"_s, 26, {}}, {u"时间"_s, u"djsj"_s, 37, querymask::time()}},
        {{3, u"SUM(sl)"_s, {}}, {4, u"SUM(je)"_s}}});
}

ReportLayout creditBillsLayout()
{
    // The settlement time stands under "结帐时间".
    return queryLayout({u"签单单位挂帐报表"_s,
        {{u"餐台号"_s, u"fjh"_s, 15, {}}, {u"结帐时间"_s, u"jzsj"_s, 39, querymask::time()},
            {u"消费金额"_s, u"xsje"_s, 22, querymask::money()}, {u"打折后金额"_s, u"zkhje"_s, 22, querymask::money()},
            {u"吧台金额"_s, u"btje"_s, 22, querymask::money()}, {u"其它金额"_s, u"qtje"_s, 22, querymask::money()},
            {u"结帐单号"_s, u"reallsh"_s, 33, {}}, {u"挂帐单位"_s, u"khkh"_s, 22, {}}, {u"人数"_s, u"rs"_s, 10, {}},
            {u"发票金额"_s, u"fpje"_s, 22, querymask::money()}, {u"手工单号"_s, u"sgdh"_s, 22, {}}},
        {{2, u"SUM(xsje)"_s}, {3, u"SUM(zkhje)"_s}, {4, u"SUM(btje)"_s}, {5, u"SUM(qtje)"_s}, {8, u"SUM(rs)"_s, u"0"_s},
            {9, u"SUM(fpje)"_s}},
        true});
}

} // namespace quorvel
