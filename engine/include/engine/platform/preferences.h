#pragma once
// Stored integer preferences by key, in prefs.json in the data folder. A missing key reads 0. Every
// write goes to disk at once, atomically. A prefs file that cannot be read is reported in the log
// and kept aside under another name, never silently dropped. The context holds the one in use.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder;

class Preferences {
public:
    // Kept in the given folder (its context's), which outlives it.
    explicit Preferences(const DataFolder& folder) : folder_(&folder) {}

    int getInt(const std::string& key, int fallback = 0);
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key);
    void deleteKey(const std::string& key);
    // Re-reads from disk on next access (tests, or after the data folder changed).
    void reload();
    // The file in use.
    std::filesystem::path file() const;
    // The values a prefs file holds, or nothing when its text is not an object of 32-bit integers.
    static std::optional<std::map<std::string, int>> parse(std::string_view text);

private:
    void ensureLoaded();
    void save();
    const DataFolder* folder_;
    bool loaded_ = false;
    bool writeFailed_ = false;
    std::filesystem::path loadedFrom_;
    std::map<std::string, int> values_;
};

}  // namespace engine
