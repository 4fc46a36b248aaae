#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;

namespace quorvel {

// A font as the layouts name it ("宋体", 9 pt); painted through Noto CJK.
struct ReportFont {
    QString family = QStringLiteral("宋体");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static ReportFont points(const QString &family, double pointSize, bool bold = false);
    // Sizes given as a character height in screen pixels (96 per inch).
    static ReportFont pixels(const QString &family, double pixelHeight, bool bold = false);

    // The installed family that stands in for a named one.
    static QString mappedFamily(const QString &family);
    QFont toQFont() const; // at pointSize, for a device of the font's own resolution

    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

// Everything below is in millimetres from the top-left corner of the paper.
struct PageText {
    QRectF rect; // the box the text is aligned in; the text is not clipped to it
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QString source; // the element's name, or its column or expression
};

struct PageLine {
    QLineF line;
    double width = 0.2;
};

struct PageFrame {
    QRectF rect;
    double width = 0.2;
};

struct ReportPage {
    QList<PageText> texts; // in the order they were placed: band by band, top to bottom
    QList<PageLine> lines;
    QList<PageFrame> frames;

    QStringList textList() const;
    QStringList textsFrom(const QString &source) const; // texts whose source is this name
    const PageText *find(const QString &text) const; // first text equal to text, or nullptr
};

// A rendered report: pages of positioned texts, lines and frames. Painted on
// any QPainter: the preview, a printer, a PDF.
class PageModel {
public:
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    QSizeF paperSize() const; // millimetres, orientation applied
    QPageLayout pageLayout() const; // no margins: the layout places everything itself

    // Paints one page so that the whole paper maps onto target (device coordinates).
    void paintPage(QPainter &painter, int index, const QRectF &target) const;
    // Sets the device's page layout and paints every page; false when painting could not begin.
    // A QPrinter must be in full-page mode.
    bool paint(QPagedPaintDevice &device) const;
    bool writePdf(const QString &fileName) const; // needs a QGuiApplication
};

} // namespace quorvel
