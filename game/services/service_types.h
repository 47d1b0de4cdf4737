#pragma once
// The services' part of start-up: their configuration, where their overlays are drawn, and their
// numbers for the exit summary.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace dashlight {

// Reads assets/config/services.json and hands its values to the local backends.
bool configureServices(const std::filesystem::path& assetsDir, std::vector<std::string>& errors);

// The world the local backends draw their overlays in; nullptr before that world goes away.
void attachServiceOverlays(engine::World* world);

// "services": what was reported, requested and sent this launch.
void addServiceSummary(nlohmann::ordered_json& summary);

}  // namespace dashlight
