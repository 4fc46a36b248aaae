/*
 * Builds the B5 receipt layout with its centred title header. Prints a layout by filling its named
 * labels, applying the left-margin setting and rendering the rows with the print time.
 */
#include "core/report/labeltexts.h"

#include "core/report/reportengine.h"

namespace quorvel {

ReportLayout b5ReceiptLayout(const QString &title)
{
    ReportLayout r(title, ReportUnit::Pixel);
    r.setPage(QPageSize::JisB5, QPageLayout::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setPrintIfEmpty(true);
    r.setDefaultFont(ReportFont::pixels(QStringLiteral("宋体"), 16));

    ReportBand &header = r.pageHeader();
    header.height = 60;
    header.addText({0, 10, 600, 32}, title)
        .withFont(ReportFont::pixels(QStringLiteral("宋体"), 24, true))
        .aligned(Qt::AlignHCenter);
    return r;
}

PageModel renderWithTexts(
    ReportLayout layout, const LabelTexts &texts, const QString &strleft, const Rows &rows, const QDateTime &printTime)
{
    // The labels are set on this function's own layout object, taken by value, before the margin
    // setting is applied and the rows are rendered.
    for (const auto &[name, text] : texts)
        layout.setText(name, text);
    layout.setLeftMarginSetting(strleft);
    return layout.render(rows, printTime);
}

} // namespace quorvel
