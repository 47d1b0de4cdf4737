#include "game/persistence/save_game.h"

#include <chrono>
#include <ctime>

namespace dashlight {

namespace {
// Ticks at the Unix epoch (1970-01-01) counted from 0001-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
}  // namespace

SaveDateTime SaveDateTime::nowLocal() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // Local wall-clock time = UTC + the zone's offset at this moment.
    int64_t utc100ns = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    int64_t offset100ns = static_cast<int64_t>(local.tm_gmtoff) * 10'000'000;
    return SaveDateTime{kUnixEpochTicks + utc100ns + offset100ns, Local};
}

SaveGame SaveGame::newRecord() {
    SaveGame g;
    g.SaveTime = SaveDateTime::nowLocal();
    return g;
}

void SaveGame::normalizeUpgradeFlags() {
    if (!UnlockedUpgrades) UnlockedUpgrades.emplace();
    UnlockedUpgrades->resize(UpgradeFlagCount, false);
}

}  // namespace dashlight
