#pragma once

#include <utility>

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"
#include "core/tdbhouse.h"

namespace quorvel {

// The texts of a layout's named labels, by label name.
using LabelTexts = QList<std::pair<QString, QString>>;

// A B5 portrait receipt laid out in screen pixels: 10 mm margins, 16-pixel 宋体,
// and a page header with the title centred in bold.
ReportLayout b5ReceiptLayout(const QString &title);

// How every slip and receipt of the counter is printed: the labels filled, the
// layout moved by the left-margin setting (a bad setting keeps the design
// margin), then the rows rendered.
PageModel renderWithTexts(
    ReportLayout layout, const LabelTexts &texts, const QString &strleft, const Rows &rows, const QDateTime &printTime);

} // namespace quorvel
