#include "game/persistence/save_game.h"

#include "engine/platform/local_clock.h"

namespace dashlight {

// The game's local clock (pinned and advanced with the virtual clock in headless runs), so the saved
// time agrees with the time the analytics compare it to.
SaveDateTime SaveDateTime::nowLocal(const engine::LocalClock& clock) {
    return SaveDateTime{clock.now().ticks(), Local};
}

SaveGame SaveGame::newRecord(const engine::LocalClock& clock) {
    SaveGame g;
    g.SaveTime = SaveDateTime::nowLocal(clock);
    return g;
}

void SaveGame::normalizeUpgradeFlags() {
    if (!UnlockedUpgrades) UnlockedUpgrades.emplace();
    UnlockedUpgrades->resize(UpgradeFlagCount, false);
}

}  // namespace dashlight
