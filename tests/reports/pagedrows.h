#pragma once

#include <QStringList>

#include "core/querydef.h"

namespace quorvel::test {

// Each row's grid columns as one text.
inline QStringList gridTexts(const QueryDef &query, const Rows &rows)
{
    QStringList out;
    for (const Row &r : rows) {
        QStringList cells;
        for (const GridColumn &c : query.grid.columns)
            cells << r.value(c.name).toString();
        out << cells.join(u'|');
    }
    return out;
}

// Every row of an opened query, read a page of the given size at a time as the grid scrolls.
inline Rows pagedRows(const QueryOpening &opened, int page)
{
    Rows rows = opened.first;
    while (opened.more && !opened.more->atEnd())
        rows += opened.more->next(page);
    return rows;
}

} // namespace quorvel::test
