#pragma once

#include <QString>

#include "core/griddef.h"

namespace quorvel {

// A read-only grid column of a query; date-times get room for the whole stamp.
inline GridColumn queryColumn(
    const QString &name, const QString &caption, CellKind kind = CellKind::Text, bool hidden = false)
{
    GridColumn c;
    c.name = name;
    c.caption = caption;
    c.kind = kind;
    c.readOnly = true;
    c.hidden = hidden;
    if (kind == CellKind::DateTime)
        c.width = 140;
    return c;
}

// Masks of the query layouts.
namespace querymask {
inline QString money()
{
    return QStringLiteral("0.00");
}
inline QString time()
{
    return QStringLiteral("yyyy-mm-dd hh:nn:ss");
}
inline QString day()
{
    return QStringLiteral("yyyy-mm-dd");
}
} // namespace querymask

} // namespace quorvel
