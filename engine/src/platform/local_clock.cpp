/*
 * Converts calendar date-times to a single count of ticks (10,000,000 per second) from 0001-01-01
 * and back, and supplies the current local time. A pinned clock stores only that count: now()
 * decodes it and advance() adds to it, so crossing midnight or a month end needs no calendar logic
 * there. Unpinned, now() asks the system and advance() does nothing.
 */
#include "engine/platform/local_clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t daysFromCivil(int y, int m, int d) {
    static const int cum[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int64_t yy = y - 1;
    // The three quotients count the leap days of the years before y. 2024-03-01: 738395 + 505 - 20
    // + 5 + 59 = 738944, and y's own leap day makes it 738945.
    int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400 + cum[m - 1] + (d - 1);
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (leap && m > 2) days += 1;
    return days;
}
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400LL * kTicksPerSecond;
}  // namespace

int64_t LocalDateTime::ticks() const {
    int64_t days = daysFromCivil(year, month, day);
    return days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond +
           millisecond * 10'000LL;
}

LocalDateTime LocalDateTime::fromTicks(int64_t t) {
    LocalDateTime r;
    int64_t days = t / kTicksPerDay;
    int64_t rem = t % kTicksPerDay;
    // Find the year by estimate and correction.
    int y = static_cast<int>(days / 366) + 1;
    while (daysFromCivil(y + 1, 1, 1) <= days) ++y;
    // The year estimate divides by 366, the longest year, so it can only start too early and
    // correct forwards; the month search also only moves forwards.
    int m = 1;
    while (m < 12 && daysFromCivil(y, m + 1, 1) <= days) ++m;
    r.year = y;
    r.month = m;
    r.day = static_cast<int>(days - daysFromCivil(y, m, 1)) + 1;
    int64_t secs = rem / kTicksPerSecond;
    r.hour = static_cast<int>(secs / 3600);
    r.minute = static_cast<int>(secs / 60 % 60);
    r.second = static_cast<int>(secs % 60);
    r.millisecond = static_cast<int>(rem % kTicksPerSecond / 10'000);
    return r;
}

LocalDateTime LocalClock::now() const {
    if (pinned_) return LocalDateTime::fromTicks(*pinned_);
    auto tp = std::chrono::system_clock::now();
    std::time_t tt = std::chrono::system_clock::to_time_t(tp);
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalDateTime r;
    r.year = tm.tm_year + 1900;
    r.month = tm.tm_mon + 1;
    r.day = tm.tm_mday;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = tm.tm_sec;
    r.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000);
    return r;
}

void LocalClock::pin(std::optional<LocalDateTime> t) {
    pinned_ = t ? std::optional<int64_t>(t->ticks()) : std::nullopt;
    pinnedFraction_ = 0;
}

void LocalClock::advance(double seconds) {
    if (!pinned_) return;
    // Keeps the part below one tick for the next call, so many short steps don't lose time to
    // truncation.
    pinnedFraction_ += seconds * kTicksPerSecond;
    int64_t whole = static_cast<int64_t>(pinnedFraction_);
    pinnedFraction_ -= static_cast<double>(whole);
    *pinned_ += whole;
}

}  // namespace engine
