#pragma once
// The save file on disk, written so that a crash or a full disk never costs the player's progress:
// the new file is written beside the old one and renamed over it, and the previous good file is
// kept as "<path>.bak". Reading falls back to the backup; a file that cannot be decoded is moved
// aside under a new name rather than overwritten later.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/nrbf_writer.h"
#include "game/persistence/save_game.h"

namespace dashlight {

struct SaveReadResult {
    enum class Source {
        File,     // the file itself
        Backup,   // the file was missing or unreadable; its backup was read
        Nothing,  // no file, or nothing readable: start from a new record
    };
    Source source = Source::Nothing;
    std::optional<SaveGame> game;                    // set unless source is Nothing
    std::string problem;                             // what went wrong, empty on a clean read
    std::vector<std::filesystem::path> keptAside;    // unreadable files moved out of the way
};

class SaveFile {
public:
    // Never throws. Logs a clear line for anything but a clean read or a missing file.
    static SaveReadResult read(const std::filesystem::path& path);
    // Encodes and writes; false (logged) when the file could not be written. The old file is
    // then untouched. Never throws.
    static bool write(const std::filesystem::path& path, const SaveGame& game,
                      std::string_view libraryName = NrbfWriter::LibraryName);

    static std::filesystem::path backupPath(const std::filesystem::path& path);

    // Reads a file that should hold a save, but never more than a save can be: a huge file, a
    // device or a pipe at the path is refused, not read into memory. False with a reason on failure.
    static bool readBytes(const std::filesystem::path& path, std::string& out, std::string& error);
};

}  // namespace dashlight
