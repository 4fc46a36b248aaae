#pragma once

#include <QHash>
#include <QRectF>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"

namespace quorvel::test {

// The box a text takes on paper: its width estimated from its characters
// (full-width ones an em, the others 0.6 em, more than Noto CJK gives them),
// aligned in its rectangle as the painter aligns it; wrapped texts keep their
// rectangle.
QRectF printedBox(const PageText &text);

// Texts of one page whose printed boxes overlap, or stand closer than gapMm
// side by side on one line, as "page n: 'a' | 'b'".
QStringList collidingTexts(const PageModel &pages, double gapMm = 2.0);

// Totals (the layout's "SUM(column)" texts) that stand under no field of
// their column on the same page, as "page n: SUM(x) 'text'".
QStringList totalsOffTheirColumns(const ReportLayout &layout, const PageModel &pages);

// One row in which every field of the layout holds the widest value it is
// meant for: money 9999999.99, whole numbers 9999, date-times the longest
// stamp; text fields take the given texts (or "A0001"). Columns only summed
// get money.
QList<QSqlRecord> widestRow(const ReportLayout &layout, const QHash<QString, QVariant> &texts = {});

// Renders the layout over its widest row; every colliding pair of texts and
// every total off its column is a test failure.
void expectRoomForWidestRow(const ReportLayout &layout, const QHash<QString, QVariant> &texts = {});

} // namespace quorvel::test
