#pragma once
// The persistent data folder: where the save file, the stored preferences, analytics and the local
// service backends live. SDL's pref path unless --data-dir or DASHLIGHT_DATA_DIR says otherwise.
#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
public:
    // The folder in use; created on first use.
    static const std::filesystem::path& path();
    // Overrides the folder (the command line's --data-dir). Call before anything uses it.
    static void set(const std::filesystem::path& p);
    // Writes a file atomically: a temporary file in the same folder, flushed and synced, then
    // renamed over the target. Returns false and fills error when any step fails; the old file is
    // then untouched.
    static bool writeFileAtomic(const std::filesystem::path& target, const std::string& bytes,
                                std::string* error = nullptr);
    static bool readFile(const std::filesystem::path& p, std::string& out, std::string* error = nullptr);
    // A free name beside p to keep a damaged file aside ("save.save.bad-1", "-2", ...).
    static std::filesystem::path asideName(const std::filesystem::path& p, const std::string& suffix);
};

}  // namespace engine
