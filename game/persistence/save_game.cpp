#include "game/persistence/save_game.h"

#include "engine/platform/local_clock.h"

namespace dashlight {

// The game's local clock (pinned and advanced with the virtual clock in headless runs), so the saved
// time agrees with the time the analytics compare it to.
SaveDateTime SaveDateTime::nowLocal() { return SaveDateTime{engine::LocalClock::now().ticks(), Local}; }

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
