#pragma once

#include <utility>

#include "core/dberror.h"
#include "core/outcome.h"

namespace quorvel {

// Runs an operation that reports an Outcome (or a Result); a database failure
// becomes a refusal with the operation's failure text, or the busy or
// lost-connection text when the database was busy or gone.
template<typename F> auto guarded(const QString &failureText, F &&operation) -> decltype(operation())
{
    try {
        return std::forward<F>(operation)();
    } catch (const DbError &e) {
        return Outcome::refused(e.operatorText(failureText));
    }
}

} // namespace quorvel
