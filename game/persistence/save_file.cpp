#include "game/persistence/save_file.h"

#include <system_error>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "game/persistence/nrbf_reader.h"

namespace dashlight {

namespace fs = std::filesystem;
using engine::DataFolder;

namespace {

struct Attempt {
    bool exists = false;
    std::optional<SaveGame> game;
    std::string bytes;
    std::string error;
};

Attempt tryRead(const fs::path& p) {
    Attempt a;
    std::error_code ec;
    a.exists = fs::exists(p, ec);
    if (!a.exists) return a;
    std::string why;
    if (!DataFolder::readFile(p, a.bytes, &why)) {
        a.error = why;
        return a;
    }
    SaveDecodeResult r = NrbfReader::decode(a.bytes);
    if (r) a.game = std::move(r.game);
    else a.error = r.error.describe();
    return a;
}

// Moves an unreadable file out of the way so no later save overwrites it.
void keepAside(const fs::path& p, SaveReadResult& result) {
    fs::path aside = DataFolder::asideName(p, "unreadable");
    std::error_code ec;
    fs::rename(p, aside, ec);
    if (ec) {
        engine::logError("Save: could not move the unreadable " + p.string() + " aside to " + aside.string() +
                         " (" + ec.message() + "); it is left where it is");
        return;
    }
    engine::logError("Save: kept the unreadable " + p.string() + " as " + aside.string());
    result.keptAside.push_back(aside);
}

}  // namespace

fs::path SaveFile::backupPath(const fs::path& path) {
    fs::path b = path;
    b += ".bak";
    return b;
}

SaveReadResult SaveFile::read(const fs::path& path) {
    SaveReadResult result;
    try {
        Attempt main = tryRead(path);
        if (main.game) {
            result.source = SaveReadResult::Source::File;
            result.game = std::move(main.game);
            return result;
        }
        fs::path bak = backupPath(path);
        Attempt backup = tryRead(bak);
        if (!main.exists && !backup.exists) return result;  // first launch: nothing to report

        if (main.exists) {
            result.problem = path.string() + " is unreadable: " + main.error;
            engine::logError("Save: " + result.problem);
            keepAside(path, result);
        }
        if (backup.game) {
            result.source = SaveReadResult::Source::Backup;
            result.game = std::move(backup.game);
            if (!main.exists) result.problem = path.string() + " is missing";
            engine::logWarning("Save: loaded the backup " + bak.string() + " instead of " + path.string());
            return result;
        }
        if (backup.exists) {
            std::string why = bak.string() + " is unreadable: " + backup.error;
            result.problem += (result.problem.empty() ? "" : "; ") + why;
            engine::logError("Save: " + why);
            keepAside(bak, result);
        }
        engine::logError("Save: no readable save file at " + path.string() + "; starting a new record");
    } catch (const std::exception& e) {
        // Reading must never take the game down; treat it as nothing readable.
        result = SaveReadResult{};
        result.problem = std::string("reading failed: ") + e.what();
        engine::logError("Save: reading " + path.string() + " failed (" + e.what() + "); starting a new record");
    }
    return result;
}

bool SaveFile::write(const fs::path& path, const SaveGame& game, std::string_view libraryName) {
    try {
        std::string bytes = NrbfWriter::encode(game, libraryName);

        // The file being replaced becomes the backup, but only when it is good: a damaged file
        // must not push out the last good backup.
        Attempt old = tryRead(path);
        if (old.game) {
            std::string error;
            if (!DataFolder::writeFileAtomic(backupPath(path), old.bytes, &error))
                engine::logWarning("Save: could not refresh the backup: " + error);
        }

        std::string error;
        if (!DataFolder::writeFileAtomic(path, bytes, &error)) {
            engine::logError("Save: could not write " + path.string() + ": " + error +
                             "; the previous save file is kept");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        engine::logError("Save: could not write " + path.string() + " (" + e.what() +
                         "); the previous save file is kept");
        return false;
    }
}

}  // namespace dashlight
