#pragma once
// The quick way through a save file: the one record layout that both the platform's serializer and
// ours write for a SaveGame, read in a single pass without building the general object graph.
// Anything that departs from that layout (another member order, a shared entry, a record in an
// unusual place, a value out of range) is left to the general reader, which also reports every
// error; so this reader only ever says "here is the record" or "not mine".
#include <optional>
#include <string_view>

#include "game/persistence/save_game.h"

namespace dashlight {

class NrbfCanonicalReader {
  public:
    // The record, exactly as the general reader would decode it, or nothing.
    static std::optional<SaveGame> tryDecode(std::string_view bytes);
};

}  // namespace dashlight
