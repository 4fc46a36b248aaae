#pragma once

#include <QList>
#include <QString>

#include "core/report/reportlayout.h"

namespace quorvel {

// A column of a query layout; an empty field leaves room for a sum without a column.
struct LayoutColumn {
    QString caption;
    QString field;
    double width; // millimetres
    QString mask;
};

// A sum in the summary band under the column at index `under`.
struct LayoutSum {
    int under;
    QString expression;
    QString mask = QStringLiteral("0.00");
};

struct QueryLayoutShape {
    QString title;
    QList<LayoutColumn> columns;
    QList<LayoutSum> sums;
    bool landscape = false;
    bool twoColumns = false;
    // Rows grouped on this column: each group opens with groupCaption and the
    // key, then the captions, and closes with "小计栏：" and the sums; the
    // report ends with "总计栏：" and the sums over all rows.
    QString groupBy;
    QString groupCaption;
    double fontPixels = 12; // the captions, rows and sums; a wide list takes a smaller one
};

// The query layouts' one shape: title and captions on every page (captions
// per column), the rows, "合计栏：" with the sums, and the page number.
ReportLayout queryLayout(const QueryLayoutShape &shape);

// The query layouts' page footer: "当前页数：" and the page number (named "page").
void addPageNumber(ReportLayout &layout, double rowHeight);

} // namespace quorvel
