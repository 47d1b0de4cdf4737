/*
 * Chooses the data folder and reads, appends to and replaces files in it. The folder is settled by
 * set() or, failing that, by the first call to path(), and checkWritable() records in writable_
 * whether a file can be created there. Appending and reading share openRegular(), which turns away
 * pipes, devices and directories. Whole-file writes go to a temporary name beside the target and
 * are then renamed over it; removeStaleTemporaries() clears such names left by other processes.
 * Failures come back as false with an optional message.
 */
#include "engine/platform/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace engine {

namespace {
const char* fileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Opens p with flags and refuses anything but a regular file: returns the descriptor, or -1 with
// *what saying why ("cannot open …", or "… is not a regular file (a named pipe); <refusal>").
int openRegular(const std::filesystem::path& p, int flags, const char* refusal, std::string* what,
                struct stat* st) {
    // The mode 0644 matters only when flags include O_CREAT.
    int fd = ::open(p.c_str(), flags, 0644);
    if (fd < 0) {
        *what = "cannot open " + p.string() + " (" + std::strerror(errno) + ")";
        return -1;
    }
    // Checks the open descriptor rather than the path, so the answer is about the very file that
    // will be used, even if the name is changed meanwhile.
    const bool statted = ::fstat(fd, st) == 0;
    if (!statted || !S_ISREG(st->st_mode)) {
        // The error text is taken before close, which may change errno.
        std::string kind = statted ? fileKind(st->st_mode) : std::strerror(errno);
        ::close(fd);
        *what = p.string() + " is not a regular file (" + kind + "); " + refusal;
        return -1;
    }
    return fd;
}
}  // namespace

void DataFolder::set(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    current_ = p;
    // Assumed without a test; checkWritable() is what finds out.
    writable_ = true;
}

bool DataFolder::checkWritable(std::string* why) {
    const std::filesystem::path& dir = path();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        // Called without ec, so that the error from create_directories is still there for the
        // message.
        if (!std::filesystem::is_directory(dir)) {
            if (why)
                *why = "cannot create the folder " + dir.string() + (ec ? " (" + ec.message() + ")" : "");
            return writable_ = false;
        }
    }
    // Creating a real file tests what permission bits alone can't tell, such as a read-only file
    // system. O_EXCL makes the open fail rather than touch a file already at that name.
    std::filesystem::path probe = temporaryName(dir / ".write-check");
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (why) *why = "cannot write in " + dir.string() + " (" + std::strerror(errno) + ")";
        return writable_ = false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return writable_ = true;
}

bool DataFolder::appendFile(const std::filesystem::path& p, const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    struct stat st {};
    std::string what;
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no reader, and O_APPEND puts
    // each write at the file's current end.
    int fd = openRegular(p, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                         "nothing is written to it", &what, &st);
    if (fd < 0) return fail(what);
    // A write may take only part of the data: if 6 of 10 bytes go out, off becomes 6 and the next
    // round sends the other 4. Empty bytes skip the loop but still create the file.
    for (size_t off = 0; off < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, so the loop can't spin without progress.
        if (n <= 0) {
            int e = errno;
            ::close(fd);
            return fail("cannot write " + p.string() + " (" + std::strerror(e) + ")");
        }
        off += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return fail("cannot write " + p.string() + " (" + std::strerror(errno) + ")");
    return true;
}

// In process 4242, "save.json" becomes "save.json.tmp-4242". Staying in the target's folder keeps
// the later rename within one file system. Two writes to the same target in one process share this
// name, so they must not overlap.
std::filesystem::path DataFolder::temporaryName(const std::filesystem::path& target) {
    std::filesystem::path tmp = target;
    tmp += ".tmp-" + std::to_string(::getpid());
    return tmp;
}

const std::filesystem::path& DataFolder::path() const {
    auto& p = current_;
    if (!p) {
        // Chosen once, made as it is chosen (as set does; the folder starts out writable).
        auto choose = [&p](const std::filesystem::path& dir) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            p = dir;
        };
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("DASHLIGHT_DATA_DIR"); env && *env) {
            choose(env);
        } else if (char* sdl = SDL_GetPrefPath("Dashlight", "Dashlight")) {
            // SDL allocates this string, so it is copied and then released with SDL_free. It ends
            // in a separator, which is trimmed below.
            std::string s = sdl;
            SDL_free(sdl);
            while (!s.empty() && s.back() == '/') s.pop_back();
            choose(s);
        } else {
            choose(std::filesystem::temp_directory_path() / "dashlight");
        }
    }
    return *p;
}

bool DataFolder::writeFileAtomic(const std::filesystem::path& target, const std::string& bytes,
                                 std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " (" + std::strerror(errno) + ")";
        return false;
    };
    std::filesystem::path tmp = temporaryName(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp.string());
    size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            // fail() reads errno itself, and close and unlink can overwrite it, so the write's own
            // error is put back first.
            errno = e;
            return fail("cannot write " + tmp.string());
        }
        off += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = e;
        return fail("cannot sync " + tmp.string());
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot close " + tmp.string());
    }
    // The rename replaces the target in one step, so a reader finds either the old contents or the
    // new, never a mixture.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return fail("cannot rename " + tmp.string() + " to " + target.string());
    }
    // Make the rename itself durable.
    std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    // Failing here is not reported, since the new file is already in place under its name.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool DataFolder::readFile(const std::filesystem::path& p, std::string& out, std::string* error,
                          size_t maxBytes, std::string_view kind) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        // A failed read leaves out empty, never partly filled.
        out.clear();
        return false;
    };
    // Non-blocking, so a named pipe with no writer answers at once instead of holding the start.
    struct stat st {};
    std::string what;
    int fd = openRegular(p, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, "it is not read", &what, &st);
    if (fd < 0) return fail(what);
    auto tooLarge = [&] {
        return fail("more than " + std::to_string(maxBytes) + " bytes, larger than " + std::string(kind) +
                    " can be");
    };
    // Refuses a file already known to be too large before reserving memory for it.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    // One byte more than the limit tells a file at the limit from one that grew while being read.
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            return fail("cannot read " + p.string() + " (" + std::strerror(e) + ")");
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // The size from fstat may be out of date. With a limit of 100, a file that had 90 bytes
        // and grew to 120 is refused here, while one of exactly 100 passes.
        if (out.size() > maxBytes) {
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    return true;
}

void DataFolder::removeStaleTemporaries() const {
    std::error_code ec;
    const std::string own = ".tmp-" + std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator(path(), ec)) {
        std::string name = entry.path().filename().string();
        size_t at = name.rfind(".tmp-");
        // Skips names without the marker, names that are nothing but the marker and id, and this
        // process's own temporaries, which may be in use.
        if (at == std::string::npos || at == 0 || name.compare(at, std::string::npos, own) == 0) continue;
        // Only digits may follow the marker: "save.json.tmp-4242" qualifies, while "save.tmp-12a"
        // and "save.tmp-" are kept.
        if (name.find_first_not_of("0123456789", at + 5) != std::string::npos || at + 5 == name.size())
            continue;
        std::error_code rc;
        // Removing a symlink deletes the link itself, not what it points to. Directories stay.
        if (entry.is_regular_file(rc) || entry.is_symlink(rc)) std::filesystem::remove(entry.path(), rc);
    }
}

std::filesystem::path DataFolder::asideName(const std::filesystem::path& p, const std::string& suffix) {
    // For "save.json" and suffix "bad" this tries "save.json.bad-1", then "save.json.bad-2", until
    // one is free. Nothing is created, so the name is not reserved.
    for (int i = 1;; ++i) {
        std::filesystem::path c = p;
        c += "." + suffix + "-" + std::to_string(i);
        if (!std::filesystem::exists(c)) return c;
    }
}

}  // namespace engine
