#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cardbench.h"
#include "core/griddef.h"
#include "core/rowpages.h"

namespace quorvel {

// A long list as its window opens it: the rows after the first page (keyset pages), null when
// the list has no further page.
using OpenList = std::function<std::shared_ptr<RowPages>()>;

// "<name>LatePage/<backend>/operation": a page of 200 rows starting 97 % of the way down the list,
// beside ".../floor": the first page read by the same pages. A page late in the year should cost
// what the first one does (goal: within 2x).
void registerLatePage(const std::string &name, const std::string &backend, OpenList open, const BenchGoal &goal);

// "<name>Scrolled/<backend>": the list scrolled to its last row in the window's model (a page of
// 200 at a time, as the view asks); reports the resident memory it grew by per row it holds.
void registerScrolledList(const std::string &name, const std::string &backend, GridDef grid,
    std::function<std::pair<Rows, std::shared_ptr<RowPages>>()> open);

} // namespace quorvel
