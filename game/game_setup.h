#pragma once
// Everything the game needs before its first frame: the component and asset types, the assets, the
// templates and the scene list, all from the assets folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace dashlight {

// Registers every engine and game type for data files. Safe to call more than once.
void registerAllTypes();

// Loads assets/data, assets/templates and assets/scenes/scenes.json into the world and checks every
// scene and language of the folder. Returns false with errors (file, JSON path, problem) when anything
// is wrong. Warnings (a template nothing uses, ...) go to warnings when given, else to the log.
bool setupGame(const std::filesystem::path& assetsDir, engine::World& world, std::vector<std::string>& errors,
               std::vector<std::string>* warnings = nullptr);

// The assets folder: DASHLIGHT_ASSETS, else the one found from the binary's place (see findAssetsFolder).
std::filesystem::path defaultAssetsDir();

// Runs at the start of every frame, after the input was read: delivers the platform services' events.
void beforeGameFrame(engine::World& world);

// Runs that have ended since launch: their game over played out to the upgrade screen.
int runsEnded();

// Adds the game's own numbers to the exit summary.
void addGameSummary(engine::World& world, nlohmann::ordered_json& summary);

}  // namespace dashlight
