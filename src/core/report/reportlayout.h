#pragma once

// Report layouts as data, rendered by ReportEngine into a PageModel that the
// print service previews, prints or writes to PDF.
//
// Building a layout (once, in a function of the window's subsystem):
//
//     ReportLayout r(QStringLiteral("结算单"), ReportUnit::Millimetre); // or ReportUnit::Pixel (96 per inch)
//     r.setPage(QPageSize::A4);                      // A4, JisB5 (the "B5" of the layouts), or setCustomPage(mm)
//     r.setMargins(QMarginsF(1, 10, 1, 10));         // millimetres whatever the unit: left, top, right, bottom
//     r.setPrintIfEmpty(true);
//     r.setDefaultFont(ReportFont::pixels(QStringLiteral("宋体"), 13));
//
//     ReportBand &h = r.pageHeader();                // title(), pageHeader(), columnHeader(), detail(),
//     h.height = 30;                                 // summary(), pageFooter(); heights in the layout's unit
//     h.addLabel(QStringLiteral("qgsmc"), {0, 0, 65, 8})              // named: the window sets its text
//         .withFont(ReportFont::pixels(QStringLiteral("宋体"), 19)).aligned(Qt::AlignHCenter);
//     h.addText({0, 10, 20, 5}, QStringLiteral("船号："));              // a fixed caption
//     h.addLine({0, 29, 65, 29});                                       // a rule; addFrame() draws a box
//
//     ReportGroup &g = r.addGroup(QStringLiteral("qqd.dl"));            // a new group where dl changes
//     g.header.height = 5;                                              // header/footer bands of the group
//     g.header.addChild(6).addText({0, 0, 30, 5}, QStringLiteral("消费项目名称")); // a child band
//     g.footer.addExpression(QStringLiteral("SUM(zkhje)"), {40, 0, 25, 5}, QStringLiteral("0.00"))
//         .aligned(Qt::AlignRight).withFont(bold);
//
//     r.detail().height = 5;
//     r.detail().addField(QStringLiteral("xmmcbz"), {0, 0, 30, 5});
//     r.detail().addField(QStringLiteral("zkhje"), {40, 0, 25, 5}, QStringLiteral("0.00"));
//     r.summary().addExpression(QStringLiteral("SUM(yfhdj*sl)"), {40, 0, 25, 5});
//     r.pageFooter().addExpression(QStringLiteral("PAGENUMBER"), {0, 0, 20, 5});
//
// Rectangles are {x, y, width, height} relative to the band's top-left corner,
// which sits at the left margin (and, with two columns, at the column's left).
// Texts are aligned in their rectangle but never clipped (like auto-sized
// labels); wrapped() texts wrap within its width. Band heights are fixed.
//
// Printing (in the window, per print):
//
//     ReportLayout slip = settlementSlip();          // a copy per print
//     slip.setText(QStringLiteral("qgsmc"), companyName);      // throws on a name the layout lacks
//     slip.setLeftMarginSetting(settings.strleft);   // whole millimetres; false (margin kept) on bad text
//     PageModel pages = slip.render(rows, Clock::now());       // rows: QList<QSqlRecord> (quorvel::Rows)
//     PrintService::instance().preview(pages);       // or printDirect(pages)
//
// Elements: addLabel (named, settable), addText (fixed), addField (a column,
// with a mask), addExpression, addLine, addFrame. Expressions: columns, numbers,
// 'text', + - *, SUM(expr), COUNT, PAGENUMBER, DATE, TIME, DATETIME (the print
// time passed to render). Masks: "0", "0.00", "#,##0.00", "yyyy-mm-dd hh:nn:ss".
// Values are read as both database backends deliver them; sums are exact.
//
// What SUM and COUNT cover, by band: group header and footer — the group's
// rows; detail — the rows so far (a running total); page footer — the rows
// printed on that page; title, page and column header, summary — all rows.
// A plain column reads the current row: a group header its first row, a group
// footer and the summary the last row, a page header the next row to print.
//
// Flow: page header (every page; printOnFirstPage), title (first page), column
// header (top of every column), groups, details, group footers, summary (after
// everything), page footer (bottom of every page; printOnLastPage). With
// setColumns(2, gap) the column header, group bands, details and summary fill
// the left column, then the right one, then the next page; design those bands
// in the width of one column (page header, title and page footer span the
// page). A band that does not fit goes to the next column or page; a group
// header moves together with its first detail. A child band prints right after
// its parent and is kept with it. No rows and printIfEmpty: one page with the
// bands that need no row; no rows otherwise: a PageModel without pages.
//
// Also: setVisible(name, false) hides a named element of this copy; addLine
// takes {x1, y1, x2, y2}; makeReportRows (reportengine.h) builds a row set by
// hand; PageModel::textList()/textsFrom(name) are what tests assert on.

#include <optional>

#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSqlRecord>
#include <QString>

#include "core/report/pagemodel.h"
#include "core/report/reportexpression.h"

namespace quorvel {

enum class ReportUnit { Millimetre, Pixel }; // pixels are screen pixels, 96 per inch

struct ReportElement {
    enum class Kind { Label, Field, Expression, Line, Frame };

    Kind kind = Kind::Label;
    QString name; // labels: the name setText finds; others: optional
    QRectF rect; // layout units, relative to the band; a line runs from topLeft to bottomRight
    QString text; // label text
    ReportExpression expression; // fields and expressions
    QString mask;
    std::optional<ReportFont> font; // unset: the layout's default font
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    bool visible = true;
    double penWidth = 0.2; // millimetres, lines and frames

    ReportElement &named(const QString &n)
    {
        name = n;
        return *this;
    }
    ReportElement &withFont(const ReportFont &f)
    {
        font = f;
        return *this;
    }
    ReportElement &aligned(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    ReportElement &wrapped(bool on = true)
    {
        wordWrap = on;
        return *this;
    }
    ReportElement &shown(bool on)
    {
        visible = on;
        return *this;
    }
};

// The references the add functions return are meant for chaining only: they
// are invalidated by the next add to the same band.
struct ReportBand {
    double height = 0; // layout units
    QList<ReportElement> elements;
    QList<ReportBand> children; // printed right below, kept with it
    bool printOnFirstPage = true; // page header
    bool printOnLastPage = true; // page footer

    bool isPresent() const { return height > 0 || !elements.isEmpty() || !children.isEmpty(); }

    ReportElement &addLabel(const QString &name, const QRectF &rect, const QString &text = {});
    ReportElement &addText(const QRectF &rect, const QString &text);
    // Throws std::invalid_argument on a bad column name or mask.
    ReportElement &addField(const QString &column, const QRectF &rect, const QString &mask = {});
    // Throws std::invalid_argument on a bad expression or mask.
    ReportElement &addExpression(const QString &expression, const QRectF &rect, const QString &mask = {});
    ReportElement &addLine(const QLineF &line, double penWidthMm = 0.2);
    ReportElement &addFrame(const QRectF &rect, double penWidthMm = 0.2);
    ReportBand &addChild(double height);
};

struct ReportGroup {
    ReportExpression key;
    ReportBand header;
    ReportBand footer;
};

class ReportLayout {
public:
    // name: the document's name in the preview and in PDF file names.
    explicit ReportLayout(const QString &name = {}, ReportUnit unit = ReportUnit::Millimetre);

    QString name() const { return m_name; }
    ReportUnit unit() const { return m_unit; }
    double toMillimetres(double layoutUnits) const;

    void setPage(QPageSize::PageSizeId id, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    void setCustomPage(const QSizeF &millimetres, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    QPageSize pageSize() const { return m_pageSize; }
    QPageLayout::Orientation orientation() const { return m_orientation; }

    void setMargins(const QMarginsF &millimetres) { m_margins = millimetres; }
    QMarginsF margins() const { return m_margins; }
    // The left margin from the settings key (whole millimetres); false keeps the margin.
    bool setLeftMarginSetting(const QString &strleft);

    void setColumns(int count, double spacingMm = 0);
    int columns() const { return m_columns; }
    double columnSpacing() const { return m_columnSpacing; }

    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    bool printIfEmpty() const { return m_printIfEmpty; }

    void setDefaultFont(const ReportFont &font) { m_defaultFont = font; }
    ReportFont defaultFont() const { return m_defaultFont; }

    ReportBand &title() { return m_titleBand; }
    ReportBand &pageHeader() { return m_pageHeader; }
    ReportBand &columnHeader() { return m_columnHeader; }
    ReportBand &detail() { return m_detail; }
    ReportBand &summary() { return m_summary; }
    ReportBand &pageFooter() { return m_pageFooter; }
    const ReportBand &title() const { return m_titleBand; }
    const ReportBand &pageHeader() const { return m_pageHeader; }
    const ReportBand &columnHeader() const { return m_columnHeader; }
    const ReportBand &detail() const { return m_detail; }
    const ReportBand &summary() const { return m_summary; }
    const ReportBand &pageFooter() const { return m_pageFooter; }

    // Groups nest in the order they are added (the first is the outermost).
    ReportGroup &addGroup(const QString &keyExpression);
    QList<ReportGroup> &groups() { return m_groups; }
    const QList<ReportGroup> &groups() const { return m_groups; }

    // Print-time values of named elements; both throw std::out_of_range on an unknown name.
    void setText(const QString &name, const QString &text); // labels only
    QString text(const QString &name) const;
    void setVisible(const QString &name, bool visible);

    // Every column the layout reads (lower case).
    QStringList columnsUsed() const;

    PageModel render(const QList<QSqlRecord> &rows, const QDateTime &printTime) const;

private:
    template<typename F> void forEachBand(F &&f);
    template<typename F> void forEachBand(F &&f) const;

    QString m_name;
    ReportUnit m_unit;
    QPageSize m_pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins = QMarginsF(10, 10, 10, 10);
    int m_columns = 1;
    double m_columnSpacing = 0;
    bool m_printIfEmpty = false;
    ReportFont m_defaultFont;
    ReportBand m_titleBand;
    ReportBand m_pageHeader;
    ReportBand m_columnHeader;
    ReportBand m_detail;
    ReportBand m_summary;
    ReportBand m_pageFooter;
    QList<ReportGroup> m_groups;
};

} // namespace quorvel
