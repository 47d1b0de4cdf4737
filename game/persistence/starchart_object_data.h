#pragma once
// One starchart entry: a star made during a run, or a dark-sector enemy that reached full strength.
// The field order and types are part of the save file's format.
#include <cstdint>
#include <optional>
#include <string>

namespace dashlight {

// Stored as a plain int32. Files may carry values outside the four named ones; those entries
// rebuild and draw nothing but must survive a load and a save, so never clamp or validate them.
enum class StarchartObject : int32_t { LargeStar = 0, SmallStar = 1, Filler = 2, Stalker = 3 };

struct StarchartObjectData {
    float x = 0;
    float y = 0;
    bool Renamed = false;
    StarchartObject ObjectType = StarchartObject::LargeStar;
    std::optional<std::string> Name;
    std::optional<std::string> AreaName;

    bool operator==(const StarchartObjectData&) const = default;
};

}  // namespace dashlight
