#include "game/game_setup.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/asset_library.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/game_types.h"
#include "game/persistence/save_manager.h"
#include "game/player/player.h"
#include "game/services/advertising.h"
#include "game/services/service_types.h"
#include "game/ui/run_summary.h"

namespace dashlight {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerPhysicsTypes();
    engine::registerPresentationTypes();
    registerServiceTypes();
    registerGameTypes();
}

void beforeGameFrame(engine::World& world) {
    // Advertisement events reach their handlers here, on the frame loop, by real time.
    Advertising::instance().pump(world.time().unscaledTime);
}

std::filesystem::path defaultAssetsDir() {
    if (const char* env = std::getenv("DASHLIGHT_ASSETS"); env && *env) return env;
    return std::filesystem::path(DASHLIGHT_SOURCE_DIR) / "assets";
}

uint32_t starLayers() {
    static const uint32_t mask = 1u << engine::Layers::add("Stars");
    return mask;
}

bool setupGame(const std::filesystem::path& assetsDir, engine::World& world,
               std::vector<std::string>& errors) {
    registerAllTypes();
    size_t before = errors.size();
    configureServices(assetsDir, errors);
    attachServiceOverlays(&world);
    // Enemies never act on touching each other; skipping those pairs keeps crowded frames cheap.
    int enemies = engine::Layers::add("Enemies");
    world.physics().setLayerCollision(enemies, enemies, false);
    // Territories (the wide areas around stars and grown dark-sector enemies) are only ever found by
    // queries; their contacts would grow with the square of a crowd, and nothing uses them.
    const int territory = engine::Layers::add("Territory Colliders");
    for (int layer = 0; layer < engine::Layers::kCount; ++layer)
        world.physics().setLayerCollision(territory, layer, false);
    starLayers();
    if (!std::filesystem::is_directory(assetsDir)) {
        errors.push_back(assetsDir.string() + ": the assets folder is missing");
        return false;
    }
    if (std::filesystem::is_directory(assetsDir / "data"))
        engine::AssetLibrary::instance().loadFolder(assetsDir / "data", errors);
    if (std::filesystem::is_directory(assetsDir / "templates"))
        world.templates().loadFolder(assetsDir / "templates", errors);

    std::filesystem::path list = assetsDir / "scenes" / "scenes.json";
    std::ifstream in(list);
    if (!in) {
        errors.push_back(list.string() + ": the scene list is missing");
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        errors.push_back(list.string() + ": /: expected an array of {\"number\", \"name\", \"file\"}");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& s = j[i];
        if (!s.is_object() || !s.contains("number") || !s["number"].is_number_integer() || !s.contains("name") ||
            !s["name"].is_string() || !s.contains("file") || !s["file"].is_string()) {
            errors.push_back(list.string() + ": /" + std::to_string(i) +
                             ": expected {\"number\": int, \"name\": string, \"file\": string}");
            continue;
        }
        world.scenes().registerScene(s["number"].get<int>(), s["name"].get<std::string>(),
                                     assetsDir / "scenes" / s["file"].get<std::string>());
    }
    return errors.size() == before;
}

int runsEnded() { return GameManager::runsHandedOver; }

void addGameSummary(engine::World&, nlohmann::ordered_json& summary) {
    if (const GameManager* gm = GameManager::GetGameManager) {
        summary["gameState"] = gm->gameState;
        summary["sessionScore"] = gm->sessionScore;
        summary["score"] = gm->score;
        summary["highScore"] = gm->highScore;
        summary["SkillPoint"] = gm->SkillPoint;
        summary["SkillPointTotal"] = gm->SkillPointTotal;
        summary["starchart"] = gm->StarchartData.size();
    }
    // The figure of the current (or last) run.
    const Player* player = Player::GetPlayer;
    summary["health"] = player ? player->health : 0;
    summary["NoHitCombo"] = player ? player->NoHitCombo : 0;
    summary["jumps"] = player ? player->jumpsStarted : 0;
    // Runs started since launch (the analytics count of every run ever is "runsEver").
    summary["runs"] = GameManager::runsStarted;
    if (const AnalyticsManager* am = AnalyticsManager::GetAnalyticsManager) summary["runsEver"] = am->GameCount;
    summary["gameOvers"] = GameManager::gameOvers;
    // The combat counters: hits of the figure now in play, kills and bosses since launch.
    summary["hits"] = player ? player->hitsDealt : 0;
    summary["kills"] = BasicEnemy::killsTotal;
    summary["bossesSpawned"] = GameManager::bossesSpawned;
    summary["bossesSlain"] = BasicEnemy::bossesSlainTotal;
    summary["saves"] = {{"written", SaveManager::savesWritten}, {"failed", SaveManager::savesFailed}};
    summary["summaryCards"] = RunSummary::cardsShown;
    addServiceSummary(summary);
}

}  // namespace dashlight
