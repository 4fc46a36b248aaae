/*
 * Looks up grid columns by exact, case-sensitive name with a linear scan; the first match wins.
 */
#include "core/griddef.h"

namespace quorvel {

int GridDef::indexOf(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name == name)
            return i;
    }
    return -1;
}

const GridColumn *GridDef::column(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &columns.at(i);
}

} // namespace quorvel
