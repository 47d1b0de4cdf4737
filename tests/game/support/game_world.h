#pragma once
// A small game world for tests: every game type and sprite registered, a fresh data folder (removed
// afterwards) and the development flavour on the world's own context, the service backends the test
// picks, and frames that pump the advertising platform the way the game loop does. Build the objects
// a test needs in code, or register small scenes from JSON and load them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/platform/build_flavour.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preferences.h"
#include "engine/render/sprite_library.h"
#include "game/game_setup.h"
#include "game/art/game_sprites.h"
#include "game/services/advertising.h"
#include "game/services/game_services.h"
#include "game/services/service_config.h"

namespace dashlight::testing {

class GameWorldTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        registerAllTypes();
        dir_ = std::filesystem::temp_directory_path() /
               ("dashlight-game-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(dir_);
        // A world of its own, so its services start clean; the test's backends are its platforms.
        world = std::make_unique<engine::World>();
        engine::Context& context = world->context();
        context.dataFolder().set(dir_);
        context.flavour().setRelease(false);
        registerGameSprites(context.sprites());
        // Requests need a unit, or they fail at once; the game reads them from its services file.
        ServiceConfig& config = ServiceConfig::of(context);
        config.adUnits = {"test-interstitial", "test-rewarded", "interstitial", "rewarded"};
        ads.setConfig(&config);
        ads.setFlavour(&context.flavour());
        services.setDataFolder(&context.dataFolder());
        context.set<Advertising>(&ads);
        context.set<GameServices>(&services);
        world->onBeforeFrame = [this] { beforeGameFrame(*world); };
    }
    void TearDown() override {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& dataDir() const { return dir_; }

    // A release build with the local user signed in: reports go out.
    void signedInRelease() {
        world->context().flavour().setRelease(true);
        services.configure();
        services.activate();
        services.signIn({});
    }

    engine::GameObject* make(const std::string& name, engine::GameObject* parent = nullptr) {
        return world->createObject(name, parent);
    }
    void addTemplate(const std::string& name, const nlohmann::json& object) {
        std::vector<std::string> errors;
        ASSERT_TRUE(world->templates().add(name, object, errors)) << (errors.empty() ? "" : errors[0]);
    }
    void addScene(int number, const std::string& name, nlohmann::json objects = nlohmann::json::array()) {
        world->scenes().registerScene(number, name,
                                      nlohmann::json{{"name", name}, {"objects", std::move(objects)}});
    }

    // The shipped assets, templates and scene list; any setup error fails the test. Call it through
    // ASSERT_NO_FATAL_FAILURE so a failed setup stops the caller too.
    void setupShippedGame() {
        std::vector<std::string> errors;
        bool ok = setupGame(defaultAssetsDir(), *world, errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
        ASSERT_TRUE(ok);
    }
    // The same, then the shipped scene loaded and one frame run.
    void loadShippedGame(int scene) {
        ASSERT_NO_FATAL_FAILURE(setupShippedGame());
        world->scenes().loadScene(scene);
        frame();
    }

    void frame() { world->frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames for about this many seconds of real time.
    void runFor(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
    double realTime() const { return world->time().unscaledTime; }

    LocalAdvertising ads;
    LocalGameServices services;
    std::unique_ptr<engine::World> world;

  private:
    std::filesystem::path dir_;
};

}  // namespace dashlight::testing
