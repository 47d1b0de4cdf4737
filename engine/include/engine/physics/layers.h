#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named collision layers (0..31). Layer 0 is "Default"; "Territory Colliders" is always there; data
// files add the rest by name.
class Layers {
  public:
    static int index(std::string_view name);  // -1 when unknown
    // Returns the index (existing or new); 0 with an error in the log when all 32 are taken.
    static int add(std::string_view name);
    static const std::string& name(int index);  // empty when unnamed
    // The mask of the named layers; unknown names are left out.
    static uint32_t mask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    static constexpr int kCount = 32;
};

}  // namespace engine
