#pragma once
// The local date and time. Headless runs fix it (through pin) so saves and analytics repeat. The
// date-and-time value is kept with the clock that gives it. The context holds the clock its
// application reads.
#include <cstdint>
#include <optional>

namespace engine {

struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    // 100-nanosecond ticks since 0001-01-01 00:00 (the save file's date-time unit).
    int64_t ticks() const;
    static LocalDateTime fromTicks(int64_t ticks);
};

class LocalClock {
public:
    LocalDateTime now() const;
    // Pins the clock (tests, headless runs); nullopt returns to the system clock.
    void pin(std::optional<LocalDateTime> t);
    // Advances a pinned clock by seconds (the headless virtual clock does this every frame).
    void advance(double seconds);

private:
    std::optional<int64_t> pinned_;
    // The part of a tick the advances have not yet made whole.
    double pinnedFraction_ = 0;
};

}  // namespace engine
