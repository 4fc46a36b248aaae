#pragma once

#include "core/tdbhouse.h"

namespace quorvel {

// The rest of a result, read a page at a time in the result's order, so a
// long list shows its first rows without waiting for the last.
class RowPages {
public:
    RowPages() = default;
    virtual ~RowPages() = default;
    RowPages(const RowPages &) = delete;
    RowPages &operator=(const RowPages &) = delete;

    // Up to count rows after the ones read before; throws DbError.
    virtual Rows next(int count) = 0;
    // Every row still to come, in one read (an export, say).
    virtual Rows rest() = 0;
    virtual bool atEnd() const = 0;
};

} // namespace quorvel
