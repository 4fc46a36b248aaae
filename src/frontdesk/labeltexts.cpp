/*
 * Applies each named label text and the left-margin setting to a by-value copy of the layout, then
 * renders the rows with the print time.
 */
#include "frontdesk/labeltexts.h"

#include "core/report/reportengine.h"

namespace quorvel {

PageModel renderWithTexts(
    ReportLayout layout, const LabelTexts &texts, const QString &strleft, const Rows &rows, const QDateTime &printTime)
{
    for (const auto &[name, text] : texts)
        layout.setText(name, text);
    layout.setLeftMarginSetting(strleft);
    return layout.render(rows, printTime);
}

} // namespace quorvel
