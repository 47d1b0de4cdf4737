#pragma once
// The player's progress: the one record the save file holds. Members keep the names and order the
// file format fixes.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/persistence/starchart_object_data.h"

namespace engine {
class LocalClock;
}

namespace dashlight {

// A date and time as the save file stores it: 100 ns ticks since 0001-01-01 and the kind bits.
struct SaveDateTime {
    static constexpr int Unspecified = 0;
    static constexpr int Utc = 1;
    static constexpr int Local = 2;
    // Kind 3 is "local, ambiguous daylight-saving hour"; it reads as Local but is kept as is.
    static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

    int64_t ticks = 0;
    int kind = Unspecified;  // 0..3

    // The current local wall-clock time, kind Local.
    static SaveDateTime nowLocal(const engine::LocalClock& clock);
    bool operator==(const SaveDateTime&) const = default;
};

struct SaveGame {
    static constexpr size_t UpgradeFlagCount = 9;

    float Score = 0;
    float HighScore = 0;
    int32_t SkillPointsTotal = 0;
    int32_t SkillPointsCurrent = 0;
    std::optional<std::vector<bool>> UnlockedUpgrades = std::vector<bool>(UpgradeFlagCount, false);
    // Never written by the game (always written as null), but decoded when a file carries them.
    std::optional<std::vector<std::optional<std::vector<float>>>> StarchartLocations;
    std::optional<std::vector<int32_t>> StarchartObjects;
    std::optional<std::vector<std::optional<StarchartObjectData>>> StarchartSaveData;
    // A default-constructed record has tick 0; newRecord() stamps the current time.
    SaveDateTime SaveTime;
    int32_t GameCount = 0;

    // What the game writes when it makes a fresh record: all defaults, stamped now (local time).
    static SaveGame newRecord(const engine::LocalClock& clock);

    // Exactly nine flags: missing ones read as false, ones beyond the ninth are dropped.
    void normalizeUpgradeFlags();

    bool operator==(const SaveGame&) const = default;
};

}  // namespace dashlight
