/*
 * Checks rendered report pages for crowding. Each text's printed box is estimated from its
 * characters and alignment, every pair of boxes on a page is tested for overlap or near contact,
 * and each total is matched against the fields of the column it sums. widestRow builds one row of
 * the largest values each field's mask allows, and expectRoomForWidestRow renders that row and
 * reports both kinds of finding as test failures. Top-level bands, group headers and footers, and
 * nested child bands are all walked.
 */
#include "support/pagecheck.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "core/report/reportengine.h"

namespace quorvel::test {

namespace {

double textWidthMm(const QString &text, double pointSize)
{
    // Converts points to millimetres: 10 pt gives an em of 10 × 25.4 / 72 ≈ 3.53 mm, so "ab"
    // measures 2 × 0.6 × 3.53 ≈ 4.23 mm.
    const double em = pointSize * 25.4 / 72.0;
    double width = 0;
    for (QChar c : text)
        width += (c.unicode() >= 0x2E80 ? 1.0 : 0.6) * em;
    return width;
}

bool sideBySide(const QRectF &a, const QRectF &b, double gapMm)
{
    // The vertical spans must overlap, and then the boxes collide unless one ends at least gapMm
    // before the other starts: with a gap of 2, a right edge at 50 and a left edge at 51.5 still
    // collide.
    const bool sameLine = a.top() < b.bottom() && b.top() < a.bottom();
    return sameLine && a.left() < b.right() + gapMm && b.left() < a.right() + gapMm;
}

QString summed(const QString &source)
{
    // Only a sum of a single column, optionally table-qualified, counts: " SUM( t.amount ) " gives
    // "amount", while SUM(a+b) gives nothing.
    static const QRegularExpression sum(
        QStringLiteral("^SUM\\(\\s*(?:\\w+\\.)?(\\w+)\\s*\\)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = sum.match(source.trimmed());
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

template<typename F> void forEachElement(const ReportBand &band, F &&f)
{
    for (const ReportElement &e : band.elements)
        f(e);
    for (const ReportBand &child : band.children)
        forEachElement(child, f);
}

template<typename F> void forEachBand(const ReportLayout &layout, F &&f)
{
    for (const ReportBand *b : {&layout.title(), &layout.pageHeader(), &layout.columnHeader(), &layout.detail(),
             &layout.summary(), &layout.pageFooter()})
        f(*b);
    for (const ReportGroup &g : layout.groups()) {
        f(g.header);
        f(g.footer);
    }
}

} // namespace

QRectF printedBox(const PageText &text)
{
    if (text.wordWrap)
        return text.rect;
    const double width = textWidthMm(text.text, text.font.pointSize);
    // Line height is 1.2 em, about 4.23 mm at 10 pt; with no vertical alignment flag the box is
    // centred in the rectangle.
    const double height = text.font.pointSize * 25.4 / 72.0 * 1.2;
    const QRectF &r = text.rect;
    double left = r.left();
    if (text.alignment & Qt::AlignRight)
        left = r.right() - width;
    else if (text.alignment & Qt::AlignHCenter)
        left = r.center().x() - width / 2;
    double top = r.center().y() - height / 2;
    if (text.alignment & Qt::AlignTop)
        top = r.top();
    else if (text.alignment & Qt::AlignBottom)
        top = r.bottom() - height;
    return {left, top, width, height};
}

QStringList collidingTexts(const PageModel &pages, double gapMm)
{
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p) {
        const QList<PageText> &texts = pages.pages.at(p).texts;
        for (int i = 0; i < texts.size(); ++i) {
            if (texts.at(i).text.isEmpty())
                continue;
            const QRectF a = printedBox(texts.at(i));
            // Each unordered pair is tested once by starting after i; empty texts never count as
            // colliding.
            for (int j = i + 1; j < texts.size(); ++j) {
                if (texts.at(j).text.isEmpty() || !sideBySide(a, printedBox(texts.at(j)), gapMm))
                    continue;
                out << QStringLiteral("page %1: '%2' (%3) | '%4' (%5)")
                           .arg(p + 1)
                           .arg(texts.at(i).text, texts.at(i).source, texts.at(j).text, texts.at(j).source);
            }
        }
    }
    return out;
}

QStringList totalsOffTheirColumns(const ReportLayout &layout, const PageModel &pages)
{
    // Page texts carry the element's name, else its column or expression.
    QHash<QString, QString> sums; // source -> summed column
    QHash<QString, QStringList> fields; // column -> sources of its fields
    forEachBand(layout, [&](const ReportBand &band) {
        forEachElement(band, [&](const ReportElement &e) {
            // Sources are lowercased here and again at lookup, so differences in case between the
            // layout and the page texts do not matter.
            const QString source = (e.name.isEmpty() ? e.expression.source() : e.name).toLower();
            if (e.kind == ReportElement::Kind::Field)
                fields[e.expression.columns().value(0)] << source;
            else if (const QString column = summed(e.expression.source()); !column.isEmpty())
                sums.insert(source, column);
        });
    });
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p) {
        const QList<PageText> &texts = pages.pages.at(p).texts;
        for (const PageText &total : texts) {
            const QString column = sums.value(total.source.toLower());
            if (column.isEmpty())
                continue;
            const QRectF box = printedBox(total);
            const QStringList sources = fields.value(column);
            const bool under = std::any_of(texts.begin(), texts.end(), [&](const PageText &field) {
                // A total counts as under a field when its printed box lies horizontally within
                // that field's rectangle, with 0.01 mm of slack; a field on any line of the same
                // page qualifies.
                return sources.contains(field.source.toLower()) && field.rect.left() <= box.left() + 0.01
                    && box.right() <= field.rect.right() + 0.01;
            });
            if (!under)
                out << QStringLiteral("page %1: SUM(%2) '%3'").arg(p + 1).arg(column, total.text);
        }
    }
    return out;
}

QList<QSqlRecord> widestRow(const ReportLayout &layout, const QHash<QString, QVariant> &texts)
{
    QHash<QString, QVariant> values;
    QStringList summedOnly;
    const auto visit = [&](const ReportElement &e) {
        if (e.kind == ReportElement::Kind::Field) {
            const QString column = e.expression.columns().value(0);
            // Order matters: a date-time mask also contains yyyy, so hh is tested first, and a
            // mask counts as whole-number only when it is exactly 0.
            if (e.mask.contains(u"0.0"))
                values.insert(column, QStringLiteral("9999999.99"));
            else if (e.mask == u"0")
                values.insert(column, 9999);
            else if (e.mask.contains(u"hh"))
                values.insert(column, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
            else if (e.mask.contains(u"yyyy"))
                values.insert(column, QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
            else
                values.insert(column, texts.value(column, QStringLiteral("A0001")));
        } else if (e.kind == ReportElement::Kind::Expression) {
            summedOnly << e.expression.columns();
        }
    };
    forEachBand(layout, [&](const ReportBand &b) { forEachElement(b, visit); });
    // Columns read only by expressions, such as summed ones, get the money value unless a field
    // has already set them.
    for (const QString &column : std::as_const(summedOnly)) {
        if (!values.contains(column))
            values.insert(column, texts.value(column, QStringLiteral("9999999.99")));
    }
    // Any other column the layout reads still needs a value, so it gets the given text or A0001.
    for (const QString &column : layout.columnsUsed()) {
        if (!values.contains(column))
            values.insert(column, texts.value(column, QStringLiteral("A0001")));
    }
    // Sorting gives the record the same field order on every run.
    QStringList columns = values.keys();
    columns.sort();
    QVariantList row;
    for (const QString &c : std::as_const(columns))
        row << values.value(c);
    return makeReportRows(columns, {row});
}

void expectRoomForWidestRow(const ReportLayout &layout, const QHash<QString, QVariant> &texts)
{
    const PageModel pages = layout.render(widestRow(layout, texts), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    // ASSERT ends the test here, so an empty render is never reported as free of collisions.
    ASSERT_GT(pages.pageCount(), 0);
    const QStringList colliding = collidingTexts(pages);
    EXPECT_TRUE(colliding.isEmpty()) << colliding.join(u'\n').toStdString();
    const QStringList off = totalsOffTheirColumns(layout, pages);
    EXPECT_TRUE(off.isEmpty()) << off.join(u'\n').toStdString();
}

} // namespace quorvel::test
