/*
 * Keeps integer settings in a map backed by one flat JSON object in the data folder. Reads and
 * changes first go through ensureLoaded(), which reads the file on first use, after reload(), or
 * when the folder's path has changed. A change rewrites the whole file immediately.
 */
#include "engine/platform/preferences.h"

#include <nlohmann/json.hpp>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"

namespace engine {

std::filesystem::path Preferences::file() const { return folder_->path() / "prefs.json"; }

void Preferences::reload() { loaded_ = false; }

// All or nothing: a single value that is not an integer or doesn't fit an int rejects the whole
// text.
std::optional<std::map<std::string, int>> Preferences::parse(std::string_view text) {
    // The last argument turns off exceptions; a syntax error gives a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::map<std::string, int> values;
    for (auto& [k, v] : j.items()) {
        if (!v.is_number_integer()) return std::nullopt;
        long long n = v.get<long long>();
        // Checked as unsigned because 18446744073709551615 would turn into -1 as a long long and
        // pass the range check below.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX) return std::nullopt;
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        values[k] = static_cast<int>(n);
    }
    return values;
}

void Preferences::ensureLoaded() {
    std::filesystem::path f = file();
    if (loaded_ && loadedFrom_ == f) return;
    // Set before reading, so a file that fails to load is reported once and not tried again on
    // each access.
    loaded_ = true;
    loadedFrom_ = f;
    values_.clear();
    std::error_code ec;
    // No file yet is the normal first run: empty values and no message.
    if (!std::filesystem::exists(f, ec)) return;
    std::string text, err;
    std::optional<std::map<std::string, int>> parsed;
    // A few keys of integers: a much larger file is not one the game wrote.
    constexpr size_t kMaxBytes = size_t(1) << 20;
    if (DataFolder::readFile(f, text, &err, kMaxBytes, "stored preferences")) parsed = parse(text);
    bool ok = parsed.has_value();
    if (ok) values_ = std::move(*parsed);
    if (!ok) {
        values_.clear();
        // The next save() writes to the original name and would otherwise replace the unreadable
        // contents.
        std::filesystem::path aside = DataFolder::asideName(f, "unreadable");
        std::filesystem::rename(f, aside, ec);
        logError("Stored preferences in " + f.string() + " could not be read" +
                 (err.empty() ? "" : " (" + err + ")") + "; kept aside as " + aside.string() +
                 " and starting from defaults.");
    }
}

int Preferences::getInt(const std::string& key, int fallback) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Preferences::hasKey(const std::string& key) {
    ensureLoaded();
    return values_.count(key) != 0;
}

void Preferences::setInt(const std::string& key, int value) {
    ensureLoaded();
    values_[key] = value;
    save();
}

void Preferences::deleteKey(const std::string& key) {
    ensureLoaded();
    // Deleting an absent key leaves the file untouched.
    if (values_.erase(key)) save();
}

void Preferences::save() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string err;
    if (DataFolder::writeFileAtomic(file(), j.dump(2) + "\n", &err)) {
        // A successful write rearms the error, so a later failure is reported at full level again.
        writeFailed_ = false;
    } else if (!writeFailed_) {
        // Said once: a folder that cannot be written fails every write the same way.
        writeFailed_ = true;
        logError("Stored preferences could not be written: " + err);
    } else {
        logDebug("Stored preferences could not be written: " + err);
    }
}

}  // namespace engine
