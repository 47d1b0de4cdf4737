#pragma once
// Stored integer preferences by key, in prefs.json in the data folder. A missing key reads 0. Every
// write goes to disk at once, atomically. A prefs file that cannot be read is reported in the log
// and kept aside under another name, never silently dropped.
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Preferences {
public:
    static Preferences& instance();
    int getInt(const std::string& key, int fallback = 0);
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key);
    void deleteKey(const std::string& key);
    // Re-reads from disk on next access (tests, or after the data folder changed).
    void reload();
    // The file in use.
    std::filesystem::path file() const;

private:
    void ensureLoaded();
    void save();
    bool loaded_ = false;
    std::filesystem::path loadedFrom_;
    std::map<std::string, int> values_;
};

}  // namespace engine
