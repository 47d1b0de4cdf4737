#pragma once
// Counts runs, times them and reports them to the analytics service: the time since the last save
// once per launch, and two events at the end of each run. Long-lived: created with the first scene
// (before the game manager, whose save loader fills GameCount and LastSaveTime) and kept across
// scene loads.
#include <array>
#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

// The save file's date-time: 100 ns ticks since 0001-01-01, and its kind (0 unspecified, 1 UTC,
// 2 local). The game writes local time, so the ticks are read as local wall-clock time.
struct AnalyticsDateTime {
    int64_t ticks = 0;
    int kind = 0;

    AnalyticsDateTime() = default;
    AnalyticsDateTime(int64_t t, int k) : ticks(t), kind(k) {}
    // From the save record's date-time (or any {ticks, kind}), so the loader assigns it as is.
    template <class D>
        requires requires(const D& d) {
            { d.ticks } -> std::convertible_to<int64_t>;
            { d.kind } -> std::convertible_to<int>;
        }
    AnalyticsDateTime(const D& d) : ticks(d.ticks), kind(d.kind) {}  // NOLINT: implicit on purpose
};

class AnalyticsManager : public engine::Component {
public:
    static AnalyticsManager* GetAnalyticsManager;

    bool FirstLoad = true;
    bool InGame = false;
    float GameTime = 0;  // seconds of the current run, scaled time
    int GameCount = 0;
    AnalyticsDateTime LastSaveTime;
    // The eight upgrades reported at run end, in the order of UpgradeParameterNames.
    std::vector<engine::AssetRef<BaseUpgrade>> Upgrades;

    static constexpr std::array<const char*, 8> UpgradeParameterNames = {
        "PushUnlocked",      "FistUnlocked",      "RangeUpUnlocked", "ChainDashUnlocked",
        "DetectorUnlocked", "SacrificeUnlocked", "PullUnlocked",    "PioneerUnlocked"};

    // Right after the save file is read: "GameLoaded" with the time since that save, once a launch.
    void SendReturnTime();
    void GameStart();
    // At run end, with the game manager's sessionScore.
    void GameOver(float sessionScore);

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<AnalyticsManager>& f) {
        f("FirstLoad", &AnalyticsManager::FirstLoad)("InGame", &AnalyticsManager::InGame);
        f("GameTime", &AnalyticsManager::GameTime)("GameCount", &AnalyticsManager::GameCount);
        f("Upgrades", &AnalyticsManager::Upgrades);
    }
};

}  // namespace dashlight
