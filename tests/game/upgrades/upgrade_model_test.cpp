// The upgrade assets: the base raises its listeners in order, and the catalogue the game ships is
// complete and laid out in chains on both layouts of the upgrade screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "game/upgrades/base_upgrade.h"

using json = nlohmann::json;

namespace {

// The second listener adds a third while Execute is still going through the list, so the first run
// must stop at {1, 2}. In the second run calls already holds four numbers when the size check is
// reached, so nothing more is added and the result is {1, 2, 1, 2, 3}.
TEST(BaseUpgrade, ExecuteRaisesTheListenersInTheirOrderAndOnesAddedMeanwhileNextTime) {
    dashlight::BaseUpgrade up;
    engine::World world;
    EXPECT_TRUE(up.Unlocked) << "a new asset is owned until its data says otherwise";
    std::vector<int> calls;
    up.addOnExecution([&] { calls.push_back(1); });
    up.addOnExecution([&] {
        calls.push_back(2);
        if (calls.size() < 3) up.addOnExecution([&] { calls.push_back(3); });
    });
    up.Execute(world);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    up.Execute(world);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 3}));
}

// parent_path() drops the last part of the shared directory, so assets is looked for beside it.
// The macro must not end in a slash, or only that slash would be dropped.
const std::filesystem::path kAssets = std::filesystem::path(DASHLIGHT_SHARED_DIR).parent_path() / "assets";

// A missing or malformed file makes parse throw, which fails the calling test instead of handing
// it an empty catalogue.
json load(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// Walks depth first and keeps looking inside a node it has already taken, so nesting does not
// matter. The object check comes first because value() throws on any other kind of JSON.
void collectNodes(const json& j, std::vector<json>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "UpgradeButton") out.push_back(j);
        for (auto& [k, v] : j.items()) collectNodes(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) collectNodes(v, out);
    }
}

TEST(UpgradeCatalogue, NineUpgradesEachSoldOnceInEveryLayoutInChainsFromARoot) {
    const std::set<std::string> classes = {"RangeUpgrade", "ChainDash", "FastTravel",  "Pull",         "Push",
                                           "Blast",        "Detector",  "PioneerStar", "SacrificeStar"};
    std::set<std::string> seen;
    int total = 0;
    for (const json& u : load(kAssets / "data/upgrades.json")) {
        const std::string type = u["type"];
        EXPECT_TRUE(classes.count(type)) << type;
        EXPECT_EQ(u["name"], type) << "assets are named after their class";
        seen.insert(type);
        const json& f = u["fields"];
        EXPECT_FALSE(f["Name"].get<std::string>().empty()) << type;
        EXPECT_FALSE(f["Description"].get<std::string>().empty()) << type;
        EXPECT_GE(f["Cost"].get<int>(), 1) << type;
        // BaseUpgrade starts out owned, so each asset has to say false explicitly.
        EXPECT_FALSE(f["Unlocked"].get<bool>()) << type << " would be owned outside the saved list";
        total += f["Cost"].get<int>();
    }
    EXPECT_EQ(seen, classes);
    EXPECT_GE(total, 27) << "the last points-spent achievement must be reachable";

    // Both layouts sell every upgrade once; chains start at a root and are linked by Next.
    const json scene = load(kAssets / "scenes/upgrade_screen.json");
    for (const char* layout : {"Upgrade Landscape", "Upgrade Portrait"}) {
        SCOPED_TRACE(layout);
        // Points into scene, which has to stay alive as long as it is used.
        const json* canvas = nullptr;
        for (const json& o : scene["objects"])
            if (o["name"] == layout) canvas = &o;
        ASSERT_TRUE(canvas);
        std::vector<json> nodes;
        collectNodes(*canvas, nodes);
        std::map<std::string, int> sold;
        int roots = 0, linked = 0;
        for (const json& n : nodes) {
            ++sold[n["Upgrade"].get<std::string>()];
            roots += n["Root"].get<bool>();
            linked += !n["Next"].is_null();
        }
        EXPECT_EQ(sold.size(), classes.size());
        for (auto& [name, count] : sold) EXPECT_EQ(count, 1) << name;
        // A chain of k nodes has one root and k - 1 links, so the sum equals the node count: nine
        // nodes in three chains give 3 + 6 = 9. A missing root or a broken link lowers it.
        EXPECT_EQ(roots + linked, static_cast<int>(nodes.size())) << "each chain has one root and one end";
    }
}

}  // namespace
