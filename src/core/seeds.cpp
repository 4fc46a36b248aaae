// Rows a new database starts with.
#include "core/schema.h"
#include "core/tdbhouse.h"

namespace quorvel {

void seedNewDatabase(Tdbhouse &db)
{
    Q_UNUSED(db);
}

} // namespace quorvel
