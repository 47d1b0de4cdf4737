#pragma once
// Writes a save file in the binary serialization format (MS-NRBF), in exactly the record sequence
// the platform's serializer produces for the same record, so either side can read the other's files.
#include <string>
#include <string_view>

#include "game/persistence/save_game.h"

namespace dashlight {

class NrbfWriter {
public:
    // Our code library's full display name. Readers match classes by class name, so the name only
    // has to be well formed; the platform's own reader, however, loads classes from the library it
    // names, which is why the library can be chosen.
    static constexpr std::string_view LibraryName =
        "Dashlight, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // StarchartLocations and StarchartObjects are always written as null: the game never uses
    // them. Repeated identical strings are written once and referenced after that.
    static std::string encode(const SaveGame& game, std::string_view libraryName = LibraryName);
    // Same, into a caller's buffer (cleared first) so a loop can reuse its memory.
    static void encodeInto(std::string& out, const SaveGame& game, std::string_view libraryName = LibraryName);
};

}  // namespace dashlight
