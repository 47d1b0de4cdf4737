#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::~DataFolderLock() {
    release();
}

DataFolderLock::Result DataFolderLock::acquire(const std::filesystem::path& folder, std::string* error) {
    release();
    std::filesystem::path file = folder / kFileName;
    // Not followed through a link, and never blocking on a pipe someone left at the name.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create " + file.string() + " (" + std::strerror(errno) + ")";
        return Result::Unavailable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = file.string() + " is not a regular file";
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            if (error)
                *error =
                    "the data folder " + folder.string() + " is in use by another running copy of Dashlight";
            return Result::InUse;
        }
        if (error) *error = "cannot lock " + file.string() + " (" + std::strerror(e) + ")";
        return Result::Unavailable;
    }
    // The holder's process id, for whoever looks at the folder; the lock itself is what counts.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
        // A lock file that cannot take the id still locks.
    }
    fd_ = fd;
    return Result::Locked;
}

void DataFolderLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
