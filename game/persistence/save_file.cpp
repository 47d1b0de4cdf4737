#include "game/persistence/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    if (!SaveFile::readBytes(p, a.bytes, a.error)) return a;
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

std::string lastError(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

// Writes bytes to a new file at p and makes them durable. On failure p is removed again.
bool writeSynced(const fs::path& p, const std::string& bytes, std::string& error) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = lastError("cannot create " + p.string());
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = lastError(what + " " + p.string());
        ::close(fd);
        ::unlink(p.c_str());
        return false;
    };
    for (size_t off = 0; off < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        off += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot sync");
    if (::close(fd) != 0) {
        error = lastError("cannot close " + p.string());
        ::unlink(p.c_str());
        return false;
    }
    return true;
}

// Makes the file now at `current` the backup: a second name for the same file when the file
// system allows it (nothing is copied), a copy otherwise. Either way the switch is one rename.
bool refreshBackup(const fs::path& current, const std::string& currentBytes, const fs::path& bak,
                   std::string& error) {
    fs::path tmp = DataFolder::temporaryName(bak);
    ::unlink(tmp.c_str());
    if (::link(current.c_str(), tmp.c_str()) == 0) {
        if (::rename(tmp.c_str(), bak.c_str()) == 0) return true;
        error = lastError("cannot rename " + tmp.string() + " to " + bak.string());
        ::unlink(tmp.c_str());
        return false;
    }
    return DataFolder::writeFileAtomic(bak, currentBytes, &error);
}

}  // namespace

bool SaveFile::readBytes(const fs::path& path, std::string& out, std::string& error) {
    return DataFolder::readFile(path, out, &error, NrbfReader::MaxInputBytes, "a save");
}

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
        auto failed = [&](const std::string& why) {
            engine::logError("Save: could not write " + path.string() + ": " + why + "; the previous save file is kept");
            return false;
        };

        // The new file is complete and on disk before anything else changes, so a failure here
        // (full disk, read-only folder) leaves both the file and its backup as they were.
        fs::path tmp = DataFolder::temporaryName(path);
        std::string error;
        if (!writeSynced(tmp, bytes, error)) return failed(error);

        // The file being replaced becomes the backup, but only when it is good: a damaged file
        // must not push out the last good backup.
        Attempt old = tryRead(path);
        if (old.game && !refreshBackup(path, old.bytes, backupPath(path), error))
            engine::logWarning("Save: could not refresh the backup: " + error);

        // Until this rename the old file is in place; after it the new one is. Nothing in between.
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            error = lastError("cannot rename " + tmp.string() + " to " + path.string());
            ::unlink(tmp.c_str());
            return failed(error);
        }
        // Make the renames themselves durable.
        fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        return true;
    } catch (const std::exception& e) {
        engine::logError("Save: could not write " + path.string() + " (" + e.what() +
                         "); the previous save file is kept");
        return false;
    }
}

}  // namespace dashlight
