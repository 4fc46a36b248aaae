#pragma once

#include <QDate>
#include <QDateTime>

namespace quorvel {

// The one source of "now" and "today", in whole seconds; tests set it.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void set(const QDateTime &fixed); // freezes the clock (tests)
    static void reset(); // back to the system clock
};

} // namespace quorvel
