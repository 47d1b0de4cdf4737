/*
 * Maps layer names to slot numbers and bit masks through one table built on first use. An empty
 * string marks a free slot, which add fills from the lowest index up.
 */
#include "engine/physics/layers.h"

#include <array>
#include <string>

#include "engine/platform/log.h"

namespace engine {

namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    LayerTable() {
        names[0] = "Default";
        names[1] = "Territory Colliders";
    }
};

LayerTable& layerTable() {
    static LayerTable t;
    return t;
}

}  // namespace

int Layers::index(std::string_view name) {
    auto& names = layerTable().names;
    // Skipping free slots keeps an empty name from matching one; it yields -1.
    for (int i = 0; i < kCount; ++i)
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

int Layers::add(std::string_view name) {
    if (name.empty()) return 0;
    // A known name keeps its slot, so adding it twice is harmless.
    if (int i = index(name); i >= 0) return i;
    auto& names = layerTable().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].empty()) {
            names[i] = std::string(name);
            return static_cast<int>(i);
        }
    logError("no free layer for \"" + std::string(name) + "\": all 32 are named; using Default");
    return 0;
}

const std::string& Layers::name(int index) {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    if (index < 0 || index >= kCount) return none;
    return layerTable().names[static_cast<size_t>(index)];
}

// Unknown names add no bit; slots 0 and 1 together give 3.
uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names)
        if (int i = index(n); i >= 0) m |= 1u << i;
    return m;
}

}  // namespace engine
