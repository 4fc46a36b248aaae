/*
 * Describes the fonts of report pages and paints rendered pages, which hold frames, lines and
 * texts placed in millimetres, onto a painter or a paged device. ReportFont maps the family a
 * layout names onto the Noto CJK faces and builds the QFont. ReportPage offers lookups over its
 * texts. PageModel's paintPage scales one page from paper millimetres to a target rectangle. paint
 * repeats it for each page of a device, and writePdf paints into a PDF file and then passes that
 * file to PdfTextLayer::mendFile.
 */
#include "core/report/pagemodel.h"

#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "core/report/pdftextlayer.h"

namespace quorvel {

ReportFont ReportFont::points(const QString &family, double pointSize, bool bold)
{
    ReportFont f;
    f.family = family;
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

ReportFont ReportFont::pixels(const QString &family, double pixelHeight, bool bold)
{
    // Ninety-six pixels or 72 points make an inch, so a 16-pixel font becomes 12 points.
    return points(family, pixelHeight * 72.0 / 96.0, bold);
}

QString ReportFont::mappedFamily(const QString &family)
{
    static const QString sans = QStringLiteral("Noto Sans CJK SC");
    static const QString serif = QStringLiteral("Noto Serif CJK SC");
    static const QString mono = QStringLiteral("Noto Sans Mono CJK SC");
    // Song, Fangsong and Kai faces are serif faces; Hei and the Latin UI faces are sans.
    static const QHash<QString, QString> known = {
        {QStringLiteral("宋体"), serif},
        {QStringLiteral("新宋体"), serif},
        {QStringLiteral("simsun"), serif},
        {QStringLiteral("nsimsun"), serif},
        {QStringLiteral("仿宋"), serif},
        {QStringLiteral("仿宋_gb2312"), serif},
        {QStringLiteral("fangsong"), serif},
        {QStringLiteral("fangsong_gb2312"), serif},
        {QStringLiteral("楷体"), serif},
        {QStringLiteral("楷体_gb2312"), serif},
        {QStringLiteral("kaiti"), serif},
        {QStringLiteral("kaiti_gb2312"), serif},
        {QStringLiteral("隶书"), serif},
        {QStringLiteral("times new roman"), serif},
        {QStringLiteral("黑体"), sans},
        {QStringLiteral("simhei"), sans},
        {QStringLiteral("微软雅黑"), sans},
        {QStringLiteral("microsoft yahei"), sans},
        {QStringLiteral("幼圆"), sans},
        {QStringLiteral("arial"), sans},
        {QStringLiteral("tahoma"), sans},
        {QStringLiteral("ms sans serif"), sans},
        {QStringLiteral("courier new"), mono},
        {QStringLiteral("fixedsys"), mono},
    };
    // Matching ignores case and surrounding spaces, so " SimSun " finds the serif face.
    const QString key = family.trimmed().toLower();
    if (key.startsWith(u"noto "))
        return family.trimmed();
    // Every family starting with 华文 takes the serif face; any name not in the table takes the sans
    // face.
    if (key.startsWith(u"华文"))
        return serif;
    return known.value(key, sans);
}

QFont ReportFont::toQFont() const
{
    QFont f;
    // The second family is the fallback for glyphs the mapped face lacks.
    f.setFamilies({mappedFamily(family), QStringLiteral("Noto Sans CJK SC")});
    // A size of zero or less prints at 9 points.
    f.setPointSizeF(pointSize > 0 ? pointSize : 9);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Shaping in a Latin run swaps Noto CJK's digits for glyphs its character
    // map does not name, and a PDF's text layer then loses them ("A01" reads
    // "A"). Latin and Chinese need no shaping; the map's own glyphs read back.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QStringList ReportPage::textList() const
{
    QStringList out;
    for (const PageText &t : texts)
        out << t.text;
    return out;
}

QStringList ReportPage::textsFrom(const QString &source) const
{
    QStringList out;
    for (const PageText &t : texts) {
        if (t.source.compare(source, Qt::CaseInsensitive) == 0)
            out << t.text;
    }
    return out;
}

const PageText *ReportPage::find(const QString &text) const
{
    for (const PageText &t : texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

QSizeF PageModel::paperSize() const
{
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        return s.transposed();
    return s;
}

QPageLayout PageModel::pageLayout() const
{
    // With zero margins, page coordinates cover the whole sheet.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PageModel::paintPage(QPainter &painter, int index, const QRectF &target) const
{
    // An index out of range paints nothing.
    if (index < 0 || index >= pages.size())
        return;
    const QSizeF paper = paperSize();
    // Device units per millimetre: a 210 mm wide page on a 2480-unit target gives sx of about
    // 11.8.
    const double sx = target.width() / paper.width();
    const double sy = target.height() / paper.height();
    const auto point = [&](const QPointF &p) { return QPointF(target.left() + p.x() * sx, target.top() + p.y() * sy); };
    const auto rect = [&](const QRectF &r) { return QRectF(point(r.topLeft()), point(r.bottomRight())); };
    const auto pen = [&](double widthMm) {
        QPen p(Qt::black);
        // Widths are in millimetres; a hairline still draws one unit wide.
        p.setWidthF(qMax(widthMm * sx, 1.0));
        return p;
    };

    const ReportPage &page = pages.at(index);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const PageFrame &f : page.frames) {
        painter.setPen(pen(f.width));
        painter.drawRect(rect(f.rect));
    }
    for (const PageLine &l : page.lines) {
        painter.setPen(pen(l.width));
        painter.drawLine(point(l.line.p1()), point(l.line.p2()));
    }
    // Point sizes are physical: scale them from the device's own resolution to the target.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // For example, sy of 11.8 units per millimetre on a 300 dpi device gives 11.8 × 25.4 / 300 ≈
    // 1.0, so a 12-point font stays 12 points. Without a device, 96 dpi is assumed.
    const double fontScale = sy * 25.4 / (dpi > 0 ? dpi : 96);
    painter.setPen(Qt::black);
    for (const PageText &t : page.texts) {
        // Empty texts are skipped before any font is built.
        if (t.text.isEmpty())
            continue;
        QFont f = t.font.toQFont();
        f.setPointSizeF(qMax(f.pointSizeF() * fontScale, 0.5));
        painter.setFont(f);
        int flags = int(t.alignment);
        // A text with no vertical alignment is centred vertically.
        if (!(t.alignment & Qt::AlignVertical_Mask))
            flags |= Qt::AlignVCenter;
        // Wrapped text breaks inside its box; unwrapped text may run past the box instead of being
        // cut.
        flags |= t.wordWrap ? Qt::TextWordWrap : Qt::TextDontClip;
        painter.drawText(rect(t.rect), flags, t.text);
    }
    painter.restore();
}

bool PageModel::paint(QPagedPaintDevice &device) const
{
    // The page layout is set before the painter begins, so the first page already has the paper
    // size and orientation.
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The target is the device's whole page in its own units, which matches the zero margins.
    const QRectF target(0, 0, device.width(), device.height());
    for (int i = 0; i < pages.size(); ++i) {
        // A new page is started before every page but the first, so no blank page is left at the
        // end.
        if (i > 0)
            device.newPage();
        paintPage(painter, i, target);
    }
    return painter.end();
}

bool PageModel::writePdf(const QString &fileName) const
{
    QPdfWriter writer(fileName);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quorvel"));
    if (!paint(writer))
        return false;
    // The file is mended only after painting succeeds, and the result is that of the mend.
    return PdfTextLayer::mendFile(fileName);
}

} // namespace quorvel
