/*
 * Builds the layout that the query reports share from a QueryLayoutShape: an A4 page with 10 mm
 * margins, the title in the page header, and the captions and detail fields placed left to right
 * by the column widths. The sums go into the summary band and end with the page-number footer.
 * When groupBy is set, a group is added: the captions move into a child band of its header, and
 * the sums are repeated in its footer. Other layouts call addPageNumber to get the same footer.
 */
#include "reports/querylayout.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {
// Height in millimetres of each caption, detail and sum row; the caption and sum bands take 1 mm
// more to fit their rule.
constexpr double RowHeight = 6;
constexpr double ColumnGap = 10;
} // namespace

ReportLayout queryLayout(const QueryLayoutShape &shape)
{
    ReportLayout r(shape.title, ReportUnit::Millimetre);
    r.setPage(QPageSize::A4, shape.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setDefaultFont(ReportFont::pixels(u"宋体"_s, shape.fontPixels));
    if (shape.twoColumns)
        r.setColumns(2, ColumnGap);

    ReportBand &header = r.pageHeader();
    header.height = 12;
    header.addLabel(u"title"_s, {0, 0, 120, 10}, shape.title).withFont(ReportFont::pixels(u"宋体"_s, 19));

    // Captions go in the column header so that a second column repeats them;
    // grouped rows carry them in each group's header instead.
    const bool grouped = !shape.groupBy.isEmpty();
    ReportGroup *group = grouped ? &r.addGroup(shape.groupBy) : nullptr;
    // When grouped, the child band gets its height when it is created; otherwise the column
    // header's height is set below.
    ReportBand &captions = grouped ? group->header.addChild(RowHeight + 1) : r.columnHeader();
    if (grouped) {
        group->header.height = RowHeight;
        group->header.addText({0, 0, 25, RowHeight}, shape.groupCaption);
        group->header.addField(shape.groupBy, {25, 0, 60, RowHeight}).named(u"group"_s);
    } else {
        captions.height = RowHeight + 1;
    }
    ReportBand &detail = r.detail();
    detail.height = RowHeight;
    QList<double> xs;
    double x = 0;
    // xs keeps every column's left edge, including columns with no field, so a sum can sit under
    // them. For example, widths 30, 55 and 15 give xs 0, 30 and 85, and x ends at 100, which is
    // the length of each rule.
    for (const LayoutColumn &c : shape.columns) {
        xs << x;
        if (!c.field.isEmpty()) {
            captions.addText({x, 0, c.width, RowHeight}, c.caption);
            detail.addField(c.field, {x, 0, c.width, RowHeight}, c.mask);
        }
        x += c.width;
    }
    captions.addLine({0, RowHeight, x, RowHeight});

    const auto addSums = [&](ReportBand &band, const QString &label, const QString &prefix) {
        band.height = RowHeight + 1;
        band.addLine({0, 0, x, 0});
        if (shape.sums.isEmpty())
            return;
        // The label runs from 0 to the left edge of the first sum's column; with the widths above,
        // a first sum under index 2 gives an 85 mm label.
        band.addText({0, 1, xs.value(shape.sums.first().under, 0), RowHeight}, label);
        for (const LayoutSum &s : shape.sums) {
            const double at = xs.at(s.under);
            // Each sum is named by the prefix and its column index, for example "sum_5" or
            // "subtotal_5"; `under` must index both xs and shape.columns.
            band.addExpression(s.expression, {at, 1, shape.columns.at(s.under).width, RowHeight}, s.mask)
                .named(prefix + QString::number(s.under));
        }
    };
    if (grouped)
        addSums(group->footer, u"小计栏："_s, u"subtotal_"_s);
    addSums(r.summary(), grouped ? u"总计栏："_s : u"合计栏："_s, u"sum_"_s);

    addPageNumber(r, RowHeight);
    return r;
}

// A 25 mm caption followed by a 20 mm PAGENUMBER field, at the given row height.
void addPageNumber(ReportLayout &layout, double rowHeight)
{
    ReportBand &footer = layout.pageFooter();
    footer.height = rowHeight;
    footer.addText({0, 0, 25, rowHeight}, u"当前页数："_s);
    footer.addExpression(u"PAGENUMBER"_s, {25, 0, 20, rowHeight}).named(u"page"_s);
}

} // namespace quorvel
