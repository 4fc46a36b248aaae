/*
 * Builds report layouts step by step and edits their named elements before rendering. Each band
 * add function appends a default element to that band's list and then fills in its kind, rectangle
 * and settings. Masks are checked and expressions parsed before anything is appended. Lookups by
 * name and the column list walk the six fixed bands, then each group's header and footer, with
 * every band before its children. render hands the finished layout to ReportEngine.
 */
#include "core/report/reportlayout.h"

#include <stdexcept>
#include <utility>

#include "core/report/reportengine.h"

namespace quorvel {

namespace {

void requireMask(const QString &mask)
{
    if (!isValidReportMask(mask))
        throw std::invalid_argument("bad report mask: " + mask.toStdString());
}

// Appends an element of the kind at the rectangle; the caller fills in the rest.
ReportElement &append(QList<ReportElement> &elements, ReportElement::Kind kind, const QRectF &rect)
{
    // elements << e stores a copy; the reference returned is to that stored copy and can be
    // invalidated by the next append to the same list.
    ReportElement e;
    e.kind = kind;
    e.rect = rect;
    elements << e;
    return elements.last();
}

// A field or an expression: checked and parsed by the caller, so a bad one adds nothing.
ReportElement &appendComputed(QList<ReportElement> &elements, ReportElement::Kind kind, const QRectF &rect,
    ReportExpression expression, const QString &mask)
{
    ReportElement &e = append(elements, kind, rect);
    e.expression = std::move(expression);
    e.mask = mask;
    return e;
}

} // namespace

ReportElement &ReportBand::addLabel(const QString &name, const QRectF &rect, const QString &text)
{
    ReportElement &e = append(elements, ReportElement::Kind::Label, rect);
    e.name = name;
    e.text = text;
    return e;
}

ReportElement &ReportBand::addText(const QRectF &rect, const QString &text)
{
    return addLabel(QString(), rect, text);
}

ReportElement &ReportBand::addField(const QString &column, const QRectF &rect, const QString &mask)
{
    // The mask check comes first, and column() runs as an argument before appendComputed does, so
    // a bad mask or column name throws and the band gains no element.
    requireMask(mask);
    return appendComputed(elements, ReportElement::Kind::Field, rect, ReportExpression::column(column), mask);
}

ReportElement &ReportBand::addExpression(const QString &expression, const QRectF &rect, const QString &mask)
{
    requireMask(mask);
    // A parse failure throws here, before appendComputed runs, so the band is left unchanged.
    return appendComputed(elements, ReportElement::Kind::Expression, rect, ReportExpression::parse(expression), mask);
}

ReportElement &ReportBand::addLine(const QLineF &line, double penWidthMm)
{
    // The two points become topLeft and bottomRight as given, without normalising, so a line drawn
    // up or to the left gets a negative width or height.
    ReportElement &e = append(elements, ReportElement::Kind::Line, QRectF(line.p1(), line.p2()));
    e.penWidth = penWidthMm;
    return e;
}

ReportElement &ReportBand::addFrame(const QRectF &rect, double penWidthMm)
{
    ReportElement &e = append(elements, ReportElement::Kind::Frame, rect);
    e.penWidth = penWidthMm;
    return e;
}

ReportBand &ReportBand::addChild(double childHeight)
{
    ReportBand b;
    b.height = childHeight;
    children << b;
    return children.last();
}

ReportLayout::ReportLayout(const QString &name, ReportUnit unit)
    : m_name(name)
    , m_unit(unit)
{
}

double ReportLayout::toMillimetres(double layoutUnits) const
{
    // At 96 pixels per inch and 25.4 mm per inch, 96 px gives 25.4 mm and 13 px about 3.44 mm;
    // millimetre layouts pass values through unchanged.
    return m_unit == ReportUnit::Pixel ? layoutUnits * 25.4 / 96.0 : layoutUnits;
}

void ReportLayout::setPage(QPageSize::PageSizeId id, QPageLayout::Orientation orientation)
{
    m_pageSize = QPageSize(id);
    m_orientation = orientation;
}

void ReportLayout::setCustomPage(const QSizeF &millimetres, QPageLayout::Orientation orientation)
{
    // ExactMatch keeps the requested size rather than snapping it to a nearby standard paper size.
    m_pageSize = QPageSize(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    m_orientation = orientation;
}

bool ReportLayout::setLeftMarginSetting(const QString &strleft)
{
    bool ok = false;
    // " 12 " gives 12; "12.5", "abc" or an empty string fail toInt, and negative values are
    // refused as well, so in those cases the margin stays as it was.
    const int mm = strleft.trimmed().toInt(&ok);
    if (!ok || mm < 0)
        return false;
    m_margins.setLeft(mm);
    return true;
}

void ReportLayout::setColumns(int count, double spacingMm)
{
    // A count below 1 becomes 1 and a negative spacing becomes 0.
    m_columns = qMax(1, count);
    m_columnSpacing = qMax(0.0, spacingMm);
}

ReportGroup &ReportLayout::addGroup(const QString &keyExpression)
{
    ReportGroup g;
    // parse throws before the list changes, so a bad key adds no group.
    g.key = ReportExpression::parse(keyExpression);
    m_groups << g;
    return m_groups.last();
}

namespace {

// Works for const and non-const bands alike: f sees the band, then each child in order, depth
// first.
template<typename Band, typename F> void visitBand(Band &band, F &f)
{
    f(band);
    for (auto &child : band.children)
        visitBand(child, f);
}

} // namespace

template<typename F> void ReportLayout::forEachBand(F &&f)
{
    // Visit order is title, page header, column header, detail, summary, page footer, then each
    // group's header and footer in the order the groups were added.
    for (ReportBand *b : {&m_titleBand, &m_pageHeader, &m_columnHeader, &m_detail, &m_summary, &m_pageFooter})
        visitBand(*b, f);
    for (ReportGroup &g : m_groups) {
        visitBand(g.header, f);
        visitBand(g.footer, f);
    }
}

template<typename F> void ReportLayout::forEachBand(F &&f) const
{
    for (const ReportBand *b : {&m_titleBand, &m_pageHeader, &m_columnHeader, &m_detail, &m_summary, &m_pageFooter})
        visitBand(*b, f);
    for (const ReportGroup &g : m_groups) {
        visitBand(g.header, f);
        visitBand(g.footer, f);
    }
}

void ReportLayout::setText(const QString &name, const QString &text)
{
    bool found = false;
    // Every label with that name is set, not just the first. Other element kinds and unnamed
    // labels never match.
    forEachBand([&](ReportBand &band) {
        for (ReportElement &e : band.elements) {
            if (e.kind == ReportElement::Kind::Label && !e.name.isEmpty() && e.name == name) {
                e.text = text;
                found = true;
            }
        }
    });
    if (!found)
        throw std::out_of_range("report label not found: " + name.toStdString());
}

QString ReportLayout::text(const QString &name) const
{
    const ReportElement *hit = nullptr;
    forEachBand([&](const ReportBand &band) {
        for (const ReportElement &e : band.elements) {
            // With duplicate names, the first label in visit order is returned.
            if (!hit && e.kind == ReportElement::Kind::Label && !e.name.isEmpty() && e.name == name)
                hit = &e;
        }
    });
    if (!hit)
        throw std::out_of_range("report label not found: " + name.toStdString());
    return hit->text;
}

void ReportLayout::setVisible(const QString &name, bool visible)
{
    bool found = false;
    forEachBand([&](ReportBand &band) {
        for (ReportElement &e : band.elements) {
            // Unlike setText, this matches any element kind, and every element with the name
            // changes.
            if (!e.name.isEmpty() && e.name == name) {
                e.visible = visible;
                found = true;
            }
        }
    });
    if (!found)
        throw std::out_of_range("report element not found: " + name.toStdString());
}

QStringList ReportLayout::columnsUsed() const
{
    QStringList out;
    // Columns keep the order they were first seen in and appear once: element expressions in visit
    // order first, then group keys.
    const auto add = [&out](const ReportExpression &e) {
        for (const QString &c : e.columns()) {
            if (!out.contains(c))
                out << c;
        }
    };
    forEachBand([&](const ReportBand &band) {
        for (const ReportElement &e : band.elements)
            add(e.expression);
    });
    for (const ReportGroup &g : m_groups)
        add(g.key);
    return out;
}

PageModel ReportLayout::render(const QList<QSqlRecord> &rows, const QDateTime &printTime) const
{
    // printTime is the value DATE, TIME and DATETIME show.
    return ReportEngine::render(*this, rows, printTime);
}

} // namespace quorvel
