#pragma once

#include <QDate>
#include <QList>

#include "querybench.h"

namespace quorvel {

class Tdbhouse;

// The commission and item analyses, the member queries and the sales chart over the year of
// history, a month (the sixth) and the whole year, each beside its raw floor: cases of the
// query benchmark, run and inspected as its own.
QList<QueryBench::Case> analysisCases(Tdbhouse &db, const QDate &first, int days);

} // namespace quorvel
