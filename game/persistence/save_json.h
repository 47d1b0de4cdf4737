#pragma once
// The save record as JSON, in the shape the reference fixtures use: the members in file order,
// SaveTime split into SaveTimeTicks and SaveTimeKind, StarchartLocations and StarchartObjects shown
// only as null or "present". Used by the save command line and by tests.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/save_game.h"

namespace dashlight {

class SaveJson {
public:
    static nlohmann::ordered_json toJson(const SaveGame& game);
    // One line, no trailing newline.
    static std::string dump(const SaveGame& game);

    struct Result {
        std::optional<SaveGame> game;
        std::string error;  // "StarchartSaveData[2].x: expected a number"
    };
    // Accepts what toJson writes. "present" for StarchartLocations or StarchartObjects stands for
    // an empty array (the shape does not carry their content); real arrays are accepted too.
    static Result fromJson(const nlohmann::ordered_json& json);
    static Result parse(std::string_view text);
};

}  // namespace dashlight
