#pragma once
// The services' part of start-up: their configuration, where their overlays are drawn, and their
// numbers for the exit summary.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
class Context;
}

namespace dashlight {

// Reads assets/config/services.json into the context's configuration and hands its values to the
// local backends there.
bool configureServices(engine::Context& context, const std::filesystem::path& assetsDir,
                       std::vector<std::string>& errors);

// The world the context's local backends draw their overlays in.
void attachServiceOverlays(engine::World& world);

// "services": what was reported, requested and sent this launch.
void addServiceSummary(engine::Context& context, nlohmann::ordered_json& summary);

}  // namespace dashlight
