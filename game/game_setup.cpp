#include "game/game_setup.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/audio/synth.h"
#include "engine/core/asset_library.h"
#include "engine/core/context.h"
#include "engine/core/json_file.h"
#include "engine/core/load_rules.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/render/render_types.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_library.h"
#include "game/asset_check.h"
#include "game/assets_folder.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/star_layers.h"
#include "game/art/game_sprites.h"
#include "game/game_types.h"
#include "game/menu/flag_sprites.h"
#include "game/persistence/save_manager.h"
#include "game/player/player.h"
#include "game/services/advertising.h"
#include "game/services/service_types.h"
#include "game/ui/run_summary.h"
#include "game/upgrades/upgrade_sprites.h"

namespace dashlight {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerPhysicsTypes();
    engine::registerPresentationTypes();
    registerGameTypes();
}

namespace {

// The scene list: {"number", "name", "file"} for each scene, numbers and names each used once.
void readSceneList(const std::filesystem::path& assetsDir, engine::World& world,
                   std::vector<std::string>& errors) {
    std::filesystem::path list = assetsDir / "scenes" / "scenes.json";
    if (!std::filesystem::exists(list)) {
        errors.push_back(list.string() + ": the scene list is missing");
        return;
    }
    nlohmann::json j;
    std::string err;
    if (!engine::readJsonFile(list, j, err)) {
        errors.push_back(err);
        return;
    }
    if (!j.is_array()) {
        errors.push_back(list.string() + ": /: expected an array of {\"number\", \"name\", \"file\"}");
        return;
    }
    std::map<int, size_t> numbers;
    std::map<std::string, size_t> names;
    std::set<int> registered;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& s = j[i];
        const std::string at = list.string() + ": /" + std::to_string(i);
        if (!s.is_object() || !s.contains("number") || !s["number"].is_number_integer() ||
            !s.contains("name") || !s["name"].is_string() || !s.contains("file") || !s["file"].is_string()) {
            errors.push_back(at + ": expected {\"number\": int, \"name\": string, \"file\": string}");
            continue;
        }
        bool ok = true;
        for (auto& [k, v] : s.items())
            if (k != "number" && k != "name" && k != "file") {
                errors.push_back(at + "/" + k + ": unknown key \"" + k + "\"" +
                                 engine::didYouMean(k, {"number", "name", "file"}) +
                                 " (expected number, name, file)");
                ok = false;
            }
        const int number = s["number"].get<int>();
        const std::string name = s["name"].get<std::string>();
        if (auto d = numbers.find(number); d != numbers.end()) {
            errors.push_back(at + "/number: scene number " + std::to_string(number) +
                             " is already used by entry " + std::to_string(d->second) +
                             "; expected a number of its own");
            ok = false;
        }
        if (auto d = names.find(name); d != names.end()) {
            errors.push_back(at + "/name: scene name \"" + name + "\" is already used by entry " +
                             std::to_string(d->second) + "; expected a name of its own");
            ok = false;
        }
        numbers.emplace(number, i);
        names.emplace(name, i);
        // A missing file is reported when the scene is read, with the other checks of scenes.
        const std::filesystem::path file = assetsDir / "scenes" / s["file"].get<std::string>();
        if (!ok) continue;
        world.scenes().registerScene(number, name, file);
        registered.insert(number);
    }
    world.context().loadRules().scenes = registered;
}

}  // namespace

void beforeGameFrame(engine::World& world) {
    // Advertisement events reach their handlers here, on the frame loop, by real time.
    Advertising::of(world.context()).pump(world.time().unscaledTime);
}

std::filesystem::path defaultAssetsDir() { return findAssetsFolder(); }

bool setupGame(const std::filesystem::path& assetsDir, engine::World& world, std::vector<std::string>& errors,
               std::vector<std::string>* warnings) {
    registerAllTypes();
    // The game's sprites come first: everything after may draw them or name them in data.
    registerGameSprites(world.context().sprites());
    size_t before = errors.size();
    configureServices(world.context(), assetsDir, errors);
    attachServiceOverlays(world);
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
    // From here on a name in the data must resolve: the layers above are the whole layer table, the
    // sprites and sounds are the ones the game makes, the scenes the ones the list names.
    engine::LoadRules& rules = world.context().loadRules();
    rules.reset();
    EnsureFlagSprites(world.context().sprites());
    EnsureUpgradeSprites(world.context().sprites());
    auto sprites = world.context().sprites().names();
    rules.sprites = std::set<std::string>(sprites.begin(), sprites.end());
    rules.sounds =
        std::set<std::string>(engine::synth::effectNames().begin(), engine::synth::effectNames().end());
    rules.sounds->insert(engine::synth::musicNames().begin(), engine::synth::musicNames().end());
    rules.strictLayers = true;
    rules.sortingLayers = engine::SortingLayers::names();
    std::set<std::string> templatesNamed;
    rules.templateNamed = [&templatesNamed](const std::string& n) { templatesNamed.insert(n); };
    readSceneList(assetsDir, world, errors);

    if (std::filesystem::is_directory(assetsDir / "data")) {
        // The templates load after the data (they refer to assets), so the data's template names are
        // checked against the template files.
        std::set<std::string> templateFiles;
        if (std::filesystem::is_directory(assetsDir / "templates"))
            templateFiles = engine::TemplateLibrary::namesInFolder(assetsDir / "templates");
        rules.templateNames.assign(templateFiles.begin(), templateFiles.end());
        world.context().assets().loadFolder(
            assetsDir / "data", errors,
            [&templateFiles](const std::string& n) { return templateFiles.count(n) != 0; });
    }
    if (std::filesystem::is_directory(assetsDir / "templates"))
        world.templates().loadFolder(assetsDir / "templates", errors);

    std::vector<std::string> found;
    const auto checkStart = std::chrono::steady_clock::now();
    AssetCheck::run(assetsDir, world, templatesNamed, errors, found);
    engine::logInfo("assets: every scene and language checked in " +
                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - checkStart)
                                       .count()) +
                    " ms");
    rules.templateNamed = nullptr;
    for (auto& w : found) {
        // Warnings do not stop the game: they go to the log file, not to the player's terminal
        // (dashlight check-assets prints them).
        if (warnings)
            warnings->push_back(w);
        else
            engine::logInfo(w);
    }
    return errors.size() == before;
}

int runsEnded() { return GameManager::runsHandedOver; }

void addGameSummary(engine::World& world, nlohmann::ordered_json& summary) {
    if (const GameManager* gm = GameManager::GetGameManager) {
        summary["gameState"] = gm->gameState;
        summary["sessionScore"] = gm->sessionScore;
        summary["score"] = gm->score;
        summary["highScore"] = gm->highScore;
        summary["SkillPoint"] = gm->SkillPoint;
        summary["SkillPointTotal"] = gm->SkillPointTotal;
        summary["starchart"] = gm->StarchartData.size();
        // The music track at full volume now (or fading in).
        summary["music"] = gm->_activeAudioTrack;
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
    summary["jumpsTotal"] = Player::jumpsTotal;
    summary["hitsTotal"] = Player::hitsTotal;
    summary["bossesSpawned"] = GameManager::bossesSpawned;
    summary["bossesSlain"] = BasicEnemy::bossesSlainTotal;
    summary["saves"] = {{"written", SaveManager::savesWritten}, {"failed", SaveManager::savesFailed}};
    summary["summaryCards"] = RunSummary::cardsShown;
    addServiceSummary(world.context(), summary);
}

}  // namespace dashlight
