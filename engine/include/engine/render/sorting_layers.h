#pragma once
// Named sorting layers, drawn in list order (later on top). Within a layer, orderInLayer decides.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static const std::vector<std::string>& names();
    // Replaces the list (it must name "Default"; it is added at the front when missing).
    static void set(std::vector<std::string> names);
    // The layer's position in the list; an unknown name sorts as "Default" (and is logged once).
    static int index(std::string_view name);
};

}  // namespace engine
