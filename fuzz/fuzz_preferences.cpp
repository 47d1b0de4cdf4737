// Parses arbitrary bytes as the stored-preferences file. Whatever parses must hold the same values
// after being written back the way the game writes it and parsed again.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/platform/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto values = engine::Preferences::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!values) return 0;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : *values) j[k] = v;
    // dump() throws on text that is not UTF-8; a key the parser let through must never do that.
    auto again = engine::Preferences::parse(j.dump(2) + "\n");
    if (!again || *again != *values) std::abort();
    return 0;
}
