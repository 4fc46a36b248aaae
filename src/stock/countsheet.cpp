/*
 * Builds the printed count sheet and the rows it prints. countSheetLayout makes a title, a header
 * caption and a detail field for each kColumns entry, and a page-number summary. countSheetRows
 * reads one count table into seven texts per line, keyed by the field names the detail band binds.
 * renderCountSheet applies the left-margin setting to that layout and renders those rows.
 */
#include "stock/countsheet.h"

#include <stdexcept>

#include "core/report/reportengine.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// One column in millimetres: the header caption, the row field the detail band binds, its x offset
// and width, and the mask handed to addField.
struct SheetColumn {
    const char16_t *caption;
    const char16_t *field;
    double x;
    double width;
    const char16_t *mask;
};

// Columns sit edge to edge, each x being the previous x plus its width (0+28=28 … 164+26=190), so
// the last ends at 190: the A4 width of 210 less both 10 mm margins, matching the title and header
// rule. Field names must match countSheetRows' keys.
constexpr SheetColumn kColumns[] = {
    {u"产品类别", u"cplb", 0, 28, u""},
    {u"项目名称", u"xmmc", 28, 50, u""},
    {u"单位", u"dw", 78, 14, u""},
    {u"库存数量", u"kcsl", 92, 22, u"0.####"},
    {u"盘点实际数量", u"pdsl", 114, 26, u"0.####"},
    {u"日期", u"pdrq", 140, 24, u"yyyy-mm-dd"},
    {u"盈亏数量", u"yksl", 164, 26, u"0.####"},
};

} // namespace

ReportLayout countSheetLayout()
{
    ReportLayout r(u"产品盘点报表"_s, ReportUnit::Millimetre);
    r.setPage(QPageSize::A4, QPageLayout::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setDefaultFont(ReportFont::pixels(u"宋体"_s, 13));

    ReportBand &t = r.title();
    t.height = 14;
    t.addText({0, 2, 190, 9}, u"产品盘点报表"_s)
        .withFont(ReportFont::pixels(u"宋体"_s, 22, true))
        .aligned(Qt::AlignHCenter);

    ReportBand &h = r.columnHeader();
    h.height = 7;
    ReportBand &d = r.detail();
    d.height = 6;
    for (const SheetColumn &c : kColumns) {
        h.addText({c.x, 0, c.width, 6}, QString::fromUtf16(c.caption));
        // Masks: the count query hands the rows over as the database delivers them.
        d.addField(QString::fromUtf16(c.field), {c.x, 0, c.width, 6}, QString::fromUtf16(c.mask));
    }
    h.addLine({0, 6.5, 190, 6.5});

    ReportBand &s = r.summary();
    s.height = 7;
    s.addText({120, 1, 24, 6}, u"当前页数："_s);
    s.addExpression(u"PAGENUMBER"_s, {144, 1, 20, 6});
    return r;
}

Rows countSheetRows(Tdbhouse &db, const QString &table, const QDate &day)
{
    // The table name is spliced into the SQL text, not bound, so only the two count tables are let
    // through and any other name throws.
    if (table != u"cppdb" && table != u"cppdbbak")
        throw std::invalid_argument("not a count table");
    Params p;
    QString where;
    // A valid day filters on the half-open range from that day to the next, so a pdrq at any time
    // of the day matches; an invalid day reads the whole table.
    if (day.isValid()) {
        where = u" where pdrq >= :d1 and pdrq < :d2"_s;
        p = {{u"d1"_s, dbDateText(day)}, {u"d2"_s, dbDateText(day.addDays(1))}};
    }
    QList<QVariantList> values;
    for (const Row &r :
        db.select(u"select cplb, xmmc, dw, kcsl, pdsl, pdrq from %1%2 order by cplb, iid"_s.arg(table, where), p)) {
        const Money snapshot = Money::fromVariant(r.value(3));
        const Money counted = Money::fromVariant(r.value(4));
        const QDateTime date = dbDateTime(r.value(5));
        // yksl is counted minus snapshot: kcsl 10 and pdsl 8.5 give -1.5. A date that is not valid
        // prints as an empty text.
        values << QVariantList {dbText(r.value(0)), dbText(r.value(1)), dbText(r.value(2)), snapshot.toPlainString(),
            counted.toPlainString(), date.isValid() ? date.date().toString(u"yyyy-MM-dd"_s) : QString(),
            (counted - snapshot).toPlainString()};
    }
    return makeReportRows({u"cplb"_s, u"xmmc"_s, u"dw"_s, u"kcsl"_s, u"pdsl"_s, u"pdrq"_s, u"yksl"_s}, values);
}

PageModel renderCountSheet(const Rows &rows, const QString &strleft, const QDateTime &printTime)
{
    ReportLayout layout = countSheetLayout();
    layout.setLeftMarginSetting(strleft);
    return layout.render(rows, printTime);
}

} // namespace quorvel
