/*
 * Describes the four stock query windows as data. Each StockQuery carries a QueryDef (table,
 * criteria, grid columns, select list, order, empty text and print layout). The on-hand and count
 * queries also carry an .xls export description, while receipts and issues share documentQuery and
 * carry their StockDoc. stockExportRows runs the query and turns each row into texts, formatted by
 * the matching grid column's kind. The on-hand report is built with queryLayout; the document
 * reports are built by hand, grouped by djh with sums per document and over all rows.
 */
#include "reports/stockqueries.h"

#include "core/dbvalue.h"
#include "core/vocabulary.h"
#include "reports/querycolumn.h"
#include "reports/querylayout.h"
#include "reports/texts.h"
#include "stock/countsheet.h"
#include "stock/texts.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

const QString MoneyMask = querymask::money();
const QString QuantityMask = u"0.####"_s;
const QString DayMask = querymask::day();

// Lists the distinct xl of sfxmb where sfcykc= 1, with the all-classes entry and the
// choose-a-class text; only the document queries pass typed as true.
QueryCriterion classList(bool typed)
{
    QueryCriterion c {u"cplb"_s, u"产品类别"_s, u"cplb"_s,
        u"select distinct xl from sfxmb where sfcykc= 1 order by xl"_s, stocktext::allClasses(),
        stocktext::chooseClass()};
    c.typed = typed;
    return c;
}

// A text criterion that matches the start of the column of the same name.
QueryCriterion prefix(const QString &name, const QString &caption)
{
    QueryCriterion c;
    c.name = name;
    c.caption = caption;
    c.column = name;
    c.kind = QueryCriterion::Kind::Text;
    c.match = QueryCriterion::Match::Prefix;
    return c;
}

// The defaults every stock window starts from: no dates and "打印" as the print caption.
QueryDef stockWindow(const QString &window, const QString &caption, const QString &table)
{
    QueryDef q;
    q.window = window;
    q.caption = caption;
    q.table = table;
    q.hasDates = false;
    q.printCaption = u"打印"_s;
    q.exportable = false; // the stock exports write .xls from their own rows
    return q;
}

// Receipts and issues differ in window, captions, the columns that stockDocDef gives, and a
// supplier column for receipts only.
StockQuery documentQuery(StockDoc doc)
{
    const StockDocDef &d = stockDocDef(doc);
    const bool receipt = doc == StockDoc::Receipt;
    QueryDef q = stockWindow(
        receipt ? u"TFormcprkcx"_s : u"TFormcpckcx"_s, receipt ? u"产品入库查询"_s : u"产品出库查询"_s, d.archive);
    q.hasDates = true;
    // The documents' dates may be used, but they can be left out.
    q.datesOptional = true;
    q.dateColumn = d.date;
    QueryCriterion state;
    state.name = u"zt"_s;
    state.column = u"zt"_s;
    state.kind = QueryCriterion::Kind::Options;
    // The two states compare zt against the normal and voided values from stockdocstate.
    state.choices = {{receipt ? u"正常入库"_s : u"正常出库"_s, stockdocstate::normal(), u"zt1"_s},
        {receipt ? u"入库作废"_s : u"出库作废"_s, stockdocstate::voided(), u"zt2"_s}};
    QueryCriterion number = prefix(u"djh"_s, u"单据号"_s);
    number.wholeWith = u"cplb"_s; // a class chosen: the whole number
    q.criteria = {classList(true), number, prefix(u"pyjsm"_s, u"拼音检索"_s), state};
    q.grid.columns = {queryColumn(u"djh"_s, u"单据号"_s), queryColumn(u"cplb"_s, u"产品类别"_s),
        queryColumn(u"xmmc"_s, u"项目名称"_s), queryColumn(u"dw"_s, u"单位"_s),
        queryColumn(d.quantity, receipt ? u"入库数量"_s : u"出库数量"_s, CellKind::Quantity),
        queryColumn(d.price, receipt ? u"进货单价"_s : u"出库单价"_s, CellKind::Money),
        queryColumn(d.amount, receipt ? u"入库金额"_s : u"出库金额"_s, CellKind::Money)};
    if (receipt)
        q.grid.columns << queryColumn(u"gysmc"_s, u"供应商名称"_s);
    q.grid.columns << queryColumn(d.date, receipt ? u"入库日期"_s : u"出库日期"_s, CellKind::Date)
                   << queryColumn(u"czy"_s, u"操作员"_s) << queryColumn(u"zt"_s, u"状态"_s)
                   << queryColumn(u"iid"_s, u"iid"_s, CellKind::Number, true);
    // The select list is built from the grid's column names, so every column shown, iid included,
    // is read.
    QStringList fields;
    for (const GridColumn &c : q.grid.columns)
        fields << c.name;
    q.select = fields.join(u", "_s);
    // Document by document, so that each prints as one group.
    q.tail = u"order by djh, iid"_s;
    q.emptyText = querytext::noQueryData();
    // doc is captured by value, so the layout matches the kind of document queried.
    q.layout = [doc] { return stockDocumentLayout(doc); };
    return {q, std::nullopt, doc};
}

QString exportText(const QVariant &value, CellKind kind)
{
    switch (kind) {
    case CellKind::Money:
    case CellKind::Quantity:
        // Money and quantity are both written as Money plain strings; an invalid date becomes an
        // empty text.
        return Money::fromVariant(value).toPlainString();
    case CellKind::Date: {
        const QDateTime t = dbDateTime(value);
        return t.isValid() ? t.date().toString(u"yyyy-MM-dd"_s) : QString();
    }
    default:
        return dbText(value);
    }
}

} // namespace

StockQuery stockOnHandQuery()
{
    QueryDef q = stockWindow(u"TFormkccx"_s, u"库存查询"_s, u"cpkcb"_s);
    q.criteria = {classList(false), prefix(u"pyjsm"_s, u"拼音检索码"_s)};
    q.grid.columns = {queryColumn(u"cplb"_s, u"产品类别"_s), queryColumn(u"xmmc"_s, u"项目名称"_s),
        queryColumn(u"dw"_s, u"单位"_s), queryColumn(u"dj"_s, u"单价"_s, CellKind::Money),
        queryColumn(u"kcsl"_s, u"库存数量"_s, CellKind::Quantity),
        queryColumn(u"kcje2"_s, u"库存金额"_s, CellKind::Money)};
    // The value of the stock is computed, never the stored kcje; an empty price or quantity counts as 0.
    q.select = u"cplb, xmmc, dw, dj, kcsl, coalesce(dj, 0) * coalesce(kcsl, 0) as kcje2"_s;
    q.tail = u"order by cplb, xmmc"_s;
    q.emptyText = u"没有查询到您需要的数据！"_s;
    q.layout = stockOnHandLayout;
    // The export fields match the select aliases, kcje2 included, and the export reuses the
    // query's empty text.
    const StockExport xls {u"库存报表"_s, u"*.xls"_s,
        {u"产品类别"_s, u"项目名称"_s, u"单位"_s, u"单价"_s, u"库存数量"_s, u"库存金额"_s},
        {u"cplb"_s, u"xmmc"_s, u"dw"_s, u"dj"_s, u"kcsl"_s, u"kcje2"_s}, q.emptyText, false};
    return {q, xls, std::nullopt};
}

StockQuery receiptQuery()
{
    return documentQuery(StockDoc::Receipt);
}

StockQuery issueQuery()
{
    return documentQuery(StockDoc::Issue);
}

StockQuery countQuery()
{
    QueryDef q = stockWindow(u"TFormpdcx"_s, u"盘点查询"_s, u"cppdbbak"_s);
    q.criteria = {classList(false), prefix(u"pyjsm"_s, u"产品检索码"_s)};
    q.grid.columns = {queryColumn(u"cplb"_s, u"产品类别"_s), queryColumn(u"pyjsm"_s, u"产品检索码"_s),
        queryColumn(u"xmmc"_s, u"项目名称"_s), queryColumn(u"dw"_s, u"单位"_s),
        queryColumn(u"kcsl"_s, u"库存数量"_s, CellKind::Quantity),
        queryColumn(u"pdsl"_s, u"盘点实际数量"_s, CellKind::Quantity),
        queryColumn(u"yksl"_s, u"盈亏数量"_s, CellKind::Quantity),
        queryColumn(u"pdrq"_s, u"盘点日期"_s, CellKind::Date),
        queryColumn(u"czy"_s, u"操作员"_s, CellKind::Text, true)};
    // For example, kcsl 10 and pdsl 8 give yksl -2.
    q.select = u"cplb, pyjsm, xmmc, dw, kcsl, pdsl, coalesce(pdsl, 0) - coalesce(kcsl, 0) as yksl, pdrq, czy"_s;
    q.tail = u"order by cplb, iid"_s;
    q.emptyText = querytext::noDataFound();
    q.layout = countSheetLayout;
    // No save filter; the export needs rows already shown, and its command comes before "打印".
    const StockExport xls {u"盘点报表"_s, QString(),
        {u"产品类别"_s, u"项目名称"_s, u"单位"_s, u"库存数量"_s, u"盘点数量"_s, u"盈亏数量"_s, u"日期"_s},
        {u"cplb"_s, u"xmmc"_s, u"dw"_s, u"kcsl"_s, u"pdsl"_s, u"yksl"_s, u"pdrq"_s}, stocktext::nothingToExport(), true,
        true};
    return {q, xls, std::nullopt};
}

QList<StockQuery> stockQueries()
{
    return {stockOnHandQuery(), receiptQuery(), issueQuery(), countQuery()};
}

Result<TRowDatas> stockExportRows(Tdbhouse &db, const StockQuery &query, const QueryInput &input)
{
    // ran stays false when the criteria are refused, and that refusal is returned; an empty result
    // that did run gets the export's own empty text instead.
    const Result<QueryResult> r = runQuery(db, query.query, input);
    if (!r.value.ran)
        return Outcome(r);
    if (r.value.rows.isEmpty())
        return Outcome::refused(query.xls->emptyText);
    // The first line holds the titles; then comes one line per row, with texts in field order.
    TRowDatas out {query.xls->titles};
    for (const Row &row : r.value.rows) {
        TColDatas line;
        for (const QString &field : query.xls->fields) {
            // A field's kind comes from the last grid column of that name; a field with no grid
            // column is written as text.
            CellKind kind = CellKind::Text;
            for (const GridColumn &c : query.query.grid.columns) {
                if (c.name == field)
                    kind = c.kind;
            }
            line << exportText(row.value(field), kind);
        }
        out << line;
    }
    return {Outcome::done(), out};
}

ReportLayout stockOnHandLayout()
{
    return queryLayout({u"产品库存报表"_s,
        {{u"产品类别"_s, u"cplb"_s, 30, {}}, {u"项目名称"_s, u"xmmc"_s, 55, {}}, {u"单位"_s, u"dw"_s, 15, {}},
            {u"库存数量"_s, u"kcsl"_s, 25, QuantityMask}, {u"单价"_s, u"dj"_s, 25, MoneyMask},
            {u"库存金额"_s, u"kcje2"_s, 30, MoneyMask}},
        {}});
}

ReportLayout stockDocumentLayout(StockDoc doc)
{
    const StockDocDef &d = stockDocDef(doc);
    const bool receipt = doc == StockDoc::Receipt;
    constexpr double Row = 6;
    const QString title = receipt ? u"产品入库明细报表"_s : u"产品出库明细报表"_s;
    ReportLayout r(title, ReportUnit::Millimetre);
    r.setPage(QPageSize::A4, QPageLayout::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setDefaultFont(ReportFont::pixels(u"宋体"_s, 12));

    ReportBand &t = r.title();
    t.height = 12;
    // 190 mm is the A4 portrait width of 210 less the two 10 mm margins.
    t.addLabel(u"title"_s, {0, 0, 190, 10}, title)
        .withFont(ReportFont::pixels(u"宋体"_s, 19))
        .aligned(Qt::AlignHCenter);

    struct Column {
        QString caption, field;
        double width;
        QString mask;
    };
    // Issues take 25+45+14+22+22+24 = 152 mm; receipts add 26 and 12 to fill the 190 mm.
    QList<Column> columns {{u"产品类别"_s, u"cplb"_s, 25, {}}, {u"项目名称"_s, u"xmmc"_s, 45, {}},
        {u"单位"_s, u"dw"_s, 14, {}}, {receipt ? u"入库数量"_s : u"出库数量"_s, d.quantity, 22, QuantityMask},
        {u"单价"_s, d.price, 22, MoneyMask}, {u"金额"_s, d.amount, 24, MoneyMask}};
    if (receipt)
        columns << Column {u"供应商名称"_s, u"gysmc"_s, 26, {}} << Column {u"状态"_s, u"zt"_s, 12, {}};

    // Each document: its number and date, then the captions of its lines.
    ReportGroup &g = r.addGroup(u"djh"_s);
    // Two rows: number and date on the first, the captions on the second, then a rule under them.
    g.header.height = 2 * Row + 1;
    g.header.addText({0, 0, 16, Row}, u"凭证号"_s);
    g.header.addField(u"djh"_s, {16, 0, 50, Row}).named(u"djh"_s);
    g.header.addText({70, 0, 12, Row}, u"日期"_s);
    g.header.addField(d.date, {82, 0, 30, Row}, DayMask).named(u"date"_s);
    r.detail().height = Row;
    double x = 0;
    double quantityX = 0, amountX = 0;
    for (const Column &c : columns) {
        g.header.addText({x, Row, c.width, Row}, c.caption);
        r.detail().addField(c.field, {x, 0, c.width, Row}, c.mask);
        // These keep the quantity and amount columns' left edges, 84 and 128 with the widths
        // above, so the sums sit under them.
        if (c.field == d.quantity)
            quantityX = x;
        if (c.field == d.amount)
            amountX = x;
        x += c.width;
    }
    g.header.addLine({0, 2 * Row + 0.5, x, 2 * Row + 0.5});

    // The sums of quantity and amount, per document and over all rows.
    const auto sums = [&](ReportBand &band, const QString &caption, const QString &name) {
        band.height = Row + 1;
        band.addLine({0, 0, x, 0});
        // The caption runs up to the quantity column; the sum widths 22 and 24 match those
        // columns.
        band.addText({0, 1, quantityX, Row}, caption);
        band.addExpression(u"SUM(%1)"_s.arg(d.quantity), {quantityX, 1, 22, Row}, QuantityMask)
            .named(name + u"_quantity"_s);
        band.addExpression(u"SUM(%1)"_s.arg(d.amount), {amountX, 1, 24, Row}, MoneyMask).named(name + u"_amount"_s);
    };
    // The named fields come out as group_quantity, group_amount, total_quantity and total_amount.
    sums(g.footer, u"合计栏："_s, u"group"_s);
    sums(r.summary(), u"总计栏"_s, u"total"_s);

    addPageNumber(r, Row);
    return r;
}

} // namespace quorvel
