/*
 * Supplies the current time truncated to whole seconds, or a frozen value that tests set. The
 * mutex guards that value, and an invalid value means the system clock is used.
 */
#include "core/clock.h"

#include <atomic>
#include <mutex>

namespace quorvel {

namespace {
std::mutex g_mutex;
QDateTime g_fixed;
} // namespace

QDateTime Clock::now()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_fixed.isValid())
            return g_fixed;
    }
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

void Clock::set(const QDateTime &fixed)
{
    std::lock_guard lock(g_mutex);
    g_fixed = fixed;
    if (g_fixed.isValid())
        g_fixed.setTime(QTime(fixed.time().hour(), fixed.time().minute(), fixed.time().second()));
}

void Clock::reset()
{
    set(QDateTime());
}

} // namespace quorvel
