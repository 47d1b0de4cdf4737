#pragma once
// One running copy per data folder: an advisory lock on "dashlight.lock" in the folder, held for as
// long as the object lives. The lock dies with its process, so a copy that was killed never blocks
// the next one.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class Result {
        Locked,       // this process holds the folder
        InUse,        // another running copy holds it
        Unavailable,  // no lock file could be made (a folder that cannot be written)
    };
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Never waits. error says why for InUse and Unavailable.
    Result acquire(const std::filesystem::path& folder, std::string* error = nullptr);
    void release();
    bool held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "dashlight.lock";

  private:
    int fd_ = -1;
};

}  // namespace engine
