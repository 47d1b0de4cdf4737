#pragma once
// The local date and time. Headless runs fix it (through set) so saves and analytics repeat. The
// date-and-time value is kept with the clock that gives it.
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
    static LocalDateTime now();
    // Pins the clock (tests, headless runs); nullopt returns to the system clock.
    static void pin(std::optional<LocalDateTime> t);
    // Advances a pinned clock by seconds (the headless virtual clock does this every frame).
    static void advance(double seconds);
};

}  // namespace engine
