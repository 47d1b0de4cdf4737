#pragma once
// The persistent data folder: where the save file, the stored preferences, analytics and the local
// service backends live. SDL's pref path unless --data-dir or DASHLIGHT_DATA_DIR says otherwise.
// The context holds the folder its application uses; the file helpers below need no folder.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
  public:
    // What readFile takes unless told otherwise; each kind of file passes its own cap.
    static constexpr size_t kDefaultReadLimit = size_t(16) << 20;

    // The folder in use; created on first use.
    const std::filesystem::path& path() const;
    // Overrides the folder (the command line's --data-dir). Call before anything uses it.
    void set(const std::filesystem::path& p);
    // Tries to create and remove a file in the folder. False with the reason when the folder could
    // not be created or cannot be written; writable() then answers false until the next check.
    bool checkWritable(std::string* why = nullptr);
    bool writable() const { return writable_; }
    // Writes a file atomically: a temporary file in the same folder, flushed and synced, then
    // renamed over the target. Returns false and fills error when any step fails; the old file is
    // then untouched.
    static bool writeFileAtomic(const std::filesystem::path& target, const std::string& bytes,
                                std::string* error = nullptr);
    // Appends bytes to a regular file, creating it; anything else at p (a pipe, a device) is refused
    // at once rather than waited on.
    static bool appendFile(const std::filesystem::path& p, const std::string& bytes, std::string* error = nullptr);
    // The name of this process's temporary file for target: two processes never share one.
    static std::filesystem::path temporaryName(const std::filesystem::path& target);
    // Reads a regular file of at most maxBytes. A pipe, a device or a directory at p is refused
    // without waiting on it, and so is a larger file, never read into memory; `kind` names what the
    // file holds in that message ("more than N bytes, larger than <kind> can be").
    static bool readFile(const std::filesystem::path& p, std::string& out, std::string* error = nullptr,
                         size_t maxBytes = kDefaultReadLimit, std::string_view kind = "such a file");
    // Removes the temporary files that copies killed mid-write left in the folder. Only for the
    // holder of the folder's lock: no other copy can be writing then.
    void removeStaleTemporaries() const;
    // A free name beside p to keep a damaged file aside ("save.save.bad-1", "-2", ...).
    static std::filesystem::path asideName(const std::filesystem::path& p, const std::string& suffix);

  private:
    // Chosen on first use unless set; the folder is made when chosen.
    mutable std::optional<std::filesystem::path> current_;
    bool writable_ = true;
};

}  // namespace engine
