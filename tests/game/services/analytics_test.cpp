// Analytics lines keep their parameters in order; the analytics manager sends "GameLoaded" once a
// launch and the two game-over events with the run's numbers, and times runs in scaled time.
#include <gtest/gtest.h>

#include "engine/core/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/flow/analytics_manager.h"
#include "game/services/analytics_service.h"
#include "game/game_types.h"
#include "services_fixture.h"

using namespace dashlight;
using json = nlohmann::ordered_json;

namespace {

// The tests drive the analytics service and its manager, then read back the file of JSON lines the
// service wrote, so they check what reaches the disk. The first fixture takes the service from the
// test's context; the second adds a world built on that same context, so the manager's events land
// in the same file. Reading always covers the whole file, so the line counts include everything
// written since the test began. Where time matters, the tests step the world by fixed frames,
// which makes the expected durations exact sums.
class Analytics : public dashlight::testing::ServicesTest {
protected:
  // Bound while the fixture is constructed, before SetUp picks the data folder. Ask for
  // service.file() when it is needed, as lines() does, and do not store the path early.
  AnalyticsService& service = AnalyticsService::of(context);
  std::vector<json> lines() const { return readLines(service.file()); }
  // [["name", value], ...] as name list and value list.
  static std::vector<std::string> paramNames(const json& line) {
      // The parameters are an array of pairs and not an object, so the position of each name can
      // be compared as well as its value.
      std::vector<std::string> out;
      for (auto& p : line["params"]) out.push_back(p[0].get<std::string>());
      return out;
    }
};

class Manager : public Analytics {
protected:
  // On the test's context, so the manager reports to the service the test reads.
  engine::World world{context};
  AnalyticsManager* am = nullptr;
  // Owns the upgrades that the manager's list points to. Holding them by unique_ptr keeps each one
  // at its address while this vector grows, so pointers already handed over stay valid.
  std::vector<std::unique_ptr<BaseUpgrade>> upgrades;

  void SetUp() override {
      // Must come first: it sets the data folder and pins the clock before the manager exists.
      Analytics::SetUp();
      am = world.createObject("AnalyticsManager")->addComponent<AnalyticsManager>();
      // List position decides which flag an upgrade feeds in the report: index 3, for example, is
      // unlocked and comes out as ChainDashUnlocked. The mixed pattern makes a shifted list show
      // up.
      for (bool unlocked : {true, false, false, true, false, true, false, true}) {
          upgrades.push_back(std::make_unique<BaseUpgrade>());
          upgrades.back()->Unlocked = unlocked;
          am->Upgrades.push_back({upgrades.back().get()});
      }
    }
};

}  // namespace

TEST_F(Analytics, ALineKeepsItsParametersInOrderWithTheirTypes) {
    service.setDeviceStatistics(false);
    // The names are out of alphabetical order, so a writer that sorted its keys would fail. The
    // values cover one type each: 15,000,000 ticks at 10,000,000 a second are 1.5 s, and 1 << 40
    // does not fit in 32 bits.
    ASSERT_TRUE(service.customEvent("Sample", {{"Zeta", 3},
                                               {"Alpha", 40.2f},
                                               {"Mid", true},
                                               {"Name", "Vega"},
                                               {"Span", TimeSpan{15'000'000}},
                                               {"Big", int64_t{1} << 40}}));
    // An event without parameters still has to write an empty array, not leave the key out.
    ASSERT_TRUE(service.customEvent("Second", {}));
    auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    const json& l = all[0];
    EXPECT_EQ(l["event"], "Sample");
    EXPECT_EQ(paramNames(l), (std::vector<std::string>{"Zeta", "Alpha", "Mid", "Name", "Span", "Big"}));
    EXPECT_TRUE(l["params"][0][1].is_number_integer());
    EXPECT_EQ(l["params"][0][1], 3);
    EXPECT_TRUE(l["params"][2][1].is_boolean());
    EXPECT_EQ(l["params"][3][1], "Vega");
    EXPECT_DOUBLE_EQ(l["params"][4][1]["seconds"].get<double>(), 1.5);
    EXPECT_EQ(l["params"][5][1], int64_t{1} << 40);
    EXPECT_EQ(l["time"], "2025-03-14T09:26:53.000");
    EXPECT_FALSE(l.contains("device"));
    EXPECT_EQ(all[1]["params"], json::array());

    // A float is written as the number it reads as, not its binary expansion.
    std::string text;
    // Searches the raw text, because parsing would hide the spelling: 40.2f widened to double
    // would print as about 40.20000076.
    ASSERT_TRUE(engine::DataFolder::readFile(service.file(), text));
    EXPECT_NE(text.find(R"(["Alpha",40.2])"), std::string::npos) << text;
}

TEST_F(Analytics, SwitchesDecideWhatIsWritten) {
    // While disabled, an event returns false and does not even create the file. The single line
    // counted further down also shows that the refused event is not kept for later.
    service.setEnabled(false);
    EXPECT_FALSE(service.customEvent("Hidden", {{"A", 1}}));
    EXPECT_FALSE(std::filesystem::exists(service.file()));
    service.setEnabled(true);
    service.setDeviceStatistics(true);
    service.customEvent("Seen", {});
    auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0]["device"].contains("platform"));
}

TEST_F(Manager, CreationEnablesTheServiceWithoutDeviceStatistics) {
    // SetUp has already made a manager. It has to be gone before the next is created, or the new
    // one would count as a second and destroy itself.
    world.destroy(&am->gameObject());
    world.flushDestroyed();
    // Both switches are set to the opposite of what is expected, so the checks pass only if
    // creating the manager changes them.
    service.setEnabled(false);
    service.setDeviceStatistics(true);
    am = world.createObject("AnalyticsManager")->addComponent<AnalyticsManager>();
    EXPECT_EQ(AnalyticsManager::GetAnalyticsManager, am);
    EXPECT_TRUE(service.enabled());
    EXPECT_FALSE(service.deviceStatistics());
}

TEST_F(Manager, ASecondManagerDestroysItselfAndTheFirstSurvivesLoads) {
    EXPECT_EQ(AnalyticsManager::GetAnalyticsManager, am);
    EXPECT_TRUE(am->gameObject().keptAcrossLoads());
    // A mark on the first manager, to tell later that it is still the same one with its state
    // untouched.
    am->GameCount = 7;
    engine::GameObject* second = world.createObject("AnalyticsManager (2)");
    second->addComponent<AnalyticsManager>();
    // Gives the second manager's own destruction a frame to take effect before the world is
    // searched.
    world.frame(0.02);
    EXPECT_EQ(world.find("AnalyticsManager (2)"), nullptr);
    EXPECT_EQ(AnalyticsManager::GetAnalyticsManager, am) << "the newcomer's end leaves the first in place";
    EXPECT_EQ(am->GameCount, 7);

    world.destroy(&am->gameObject());
    world.flushDestroyed();
    EXPECT_EQ(AnalyticsManager::GetAnalyticsManager, nullptr);
}

TEST_F(Manager, GameLoadedIsSentOncePerLaunchWithTheTimeSinceTheSave) {
    // Saved 90 minutes before the pinned now.
    int64_t now = context.clock().now().ticks();
    // 90 minutes are 5,400 s, or 54,000,000,000 ticks at 10,000,000 ticks a second.
    am->LastSaveTime = AnalyticsDateTime{now - 90LL * 60 * 10'000'000, 2};
    // The first call sends the event and turns FirstLoad off; the second must then add no line.
    am->SendReturnTime();
    am->SendReturnTime();
    auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["event"], "GameLoaded");
    EXPECT_EQ(paramNames(all[0]), std::vector<std::string>{"TimePassed"});
    EXPECT_DOUBLE_EQ(all[0]["params"][0][1]["seconds"].get<double>(), 5400.0);
    EXPECT_FALSE(am->FirstLoad);
}

TEST_F(Manager, ARunEndsWithBothReportsInOrder) {
    am->GameCount = 2;
    am->GameStart();
    EXPECT_TRUE(am->InGame);
    EXPECT_EQ(am->GameCount, 3);
    // 50 frames of 0.1 s make 5.0 s of run time. The check allows a small tolerance because the
    // frames are summed in floating point.
    for (int i = 0; i < 50; ++i) world.frame(0.1);
    am->GameOver(12.5f);

    auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["event"], "GameOver");
    EXPECT_EQ(paramNames(all[0]), (std::vector<std::string>{"GameCount", "Score", "Time"}));
    EXPECT_EQ(all[0]["params"][0][1], 3);
    EXPECT_DOUBLE_EQ(all[0]["params"][1][1].get<double>(), 12.5);
    EXPECT_NEAR(all[0]["params"][2][1].get<double>(), 5.0, 1e-4);

    EXPECT_EQ(all[1]["event"], "GameOverUpgrades");
    EXPECT_EQ(paramNames(all[1]),
              (std::vector<std::string>{"GameCount", "PushUnlocked", "FistUnlocked", "RangeUpUnlocked",
                                        "ChainDashUnlocked", "DetectorUnlocked", "SacrificeUnlocked", "PullUnlocked",
                                        "PioneerUnlocked"}));
    std::vector<bool> flags;
    // Starts at 1 because entry 0 is GameCount, which is a number and not a flag.
    for (size_t i = 1; i < all[1]["params"].size(); ++i) flags.push_back(all[1]["params"][i][1].get<bool>());
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false, true, false, true, false, true}));

    EXPECT_FALSE(am->InGame);
    EXPECT_EQ(am->GameTime, 0.0f);
}

TEST_F(Manager, MissingUpgradesReportFalse) {
    // Leaves an unlocked upgrade at index 0, an empty entry at 1, a locked one at 2 and nothing
    // for the other five. The report must still have GameCount plus eight flags, nine entries in
    // all, with only the first flag true.
    am->Upgrades.resize(3);
    am->Upgrades[1] = {};
    engine::LogCapture log;
    am->GameOver(0);
    auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    const json& params = all[1]["params"];
    ASSERT_EQ(params.size(), 9u);
    EXPECT_EQ(params[1][1], true);
    for (size_t i = 2; i < 9; ++i) EXPECT_EQ(params[i][1], false) << params[i][0];
    EXPECT_TRUE(log.contains("eight expected"));
}

TEST_F(Manager, GameTimeCountsScaledTimeOnlyDuringARun) {
    for (int i = 0; i < 10; ++i) world.frame(0.1);
    EXPECT_EQ(am->GameTime, 0.0f) << "no run, no clock";
    am->GameStart();
    struct Phase {
        double scale;
        int frames;
    } phases[] = {{1.0, 10}, {0.0, 20}, {0.25, 40}};  // normal, paused, slow motion
    // By phase: 10 frames of 0.1 s at full speed add 1.0 s, 20 paused frames add nothing, and 40
    // frames at a quarter speed add 1.0 s.
    for (const Phase& p : phases) {
        world.time().timeScale = p.scale;
        for (int i = 0; i < p.frames; ++i) world.frame(0.1);
    }
    EXPECT_NEAR(am->GameTime, 1.0 + 0.0 + 1.0, 1e-4) << "7 s of real time, 2 s of game time";
}

TEST_F(Manager, FieldsComeFromData) {
    registerGameTypes();
    const auto* type = engine::TypeRegistry::instance().component("AnalyticsManager");
    ASSERT_NE(type, nullptr);
    engine::LoadContext ctx;
    ctx.file = "scene.json";
    // Knows one name only. Returning nullptr for any other is how the loader learns that an asset
    // is missing.
    ctx.resolveAsset = [&](const std::string& name) -> engine::Asset* {
        return name == "Push" ? upgrades[0].get() : nullptr;
    };
    // Drops the eight entries from SetUp, so the two counted below can only come from the data.
    am->Upgrades.clear();
    engine::applyFields(am, type->fields, nlohmann::json::parse(R"({"GameCount": 4, "Upgrades": ["Push", "Nothing"]})"), ctx,
                        "AnalyticsManager");
    EXPECT_EQ(am->GameCount, 4);
    // The unknown name is reported as an error but keeps its slot. Dropping it would move later
    // upgrades onto the wrong flags, since the report goes by position.
    ASSERT_EQ(am->Upgrades.size(), 2u);
    EXPECT_EQ(am->Upgrades[0].get(), upgrades[0].get());
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("Nothing"), std::string::npos);
}
