/*
 * Picks the data folder once and keeps it for the process, and provides the file operations used
 * on it. An explicit set wins; otherwise the first call of path tries the environment variable,
 * then SDL's folder, then the system's temporary one. Writing goes through a sibling temporary
 * file, so a reader of the target sees either the old bytes or the new ones.
 */
#include "engine/platform/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {

namespace {
std::optional<std::filesystem::path>& current() {
    static std::optional<std::filesystem::path> p;
    return p;
}
}  // namespace

void DataFolder::set(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    current() = p;
}

const std::filesystem::path& DataFolder::path() {
    auto& p = current();
    if (!p) {
        // An empty variable counts as unset.
        if (const char* env = std::getenv("DASHLIGHT_DATA_DIR"); env && *env) {
            set(env);
        } else if (char* sdl = SDL_GetPrefPath("Dashlight", "Dashlight")) {
            std::string s = sdl;
            // SDL allocated the string, so it is copied first and then released with SDL's own
            // free.
            SDL_free(sdl);
            while (!s.empty() && s.back() == '/') s.pop_back();
            set(s);
        } else {
            set(std::filesystem::temp_directory_path() / "dashlight");
        }
    }
    return *p;
}

bool DataFolder::writeFileAtomic(const std::filesystem::path& target, const std::string& bytes,
                                 std::string* error) {
    // Reads errno, so the cleanup paths below save it and put it back before calling this.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " (" + std::strerror(errno) + ")";
        return false;
    };
    std::filesystem::path tmp = target;
    // Staying in the target's folder keeps the rename within one file system.
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp.string());
    size_t off = 0;
    while (off < bytes.size()) {
        // write may take fewer bytes than asked; off carries the loop on from there.
        ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = e;
            return fail("cannot write " + tmp.string());
        }
        off += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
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
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return fail("cannot rename " + tmp.string() + " to " + target.string());
    }
    // Make the rename itself durable.
    std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    // Best effort: the new file is already in place, so a failure here doesn't change the result.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool DataFolder::readFile(const std::filesystem::path& p, std::string& out, std::string* error) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + p.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, so it reads as success with an empty out.
    if (in.bad()) {
        if (error) *error = "cannot read " + p.string();
        return false;
    }
    out = ss.str();
    return true;
}

std::filesystem::path DataFolder::asideName(const std::filesystem::path& p, const std::string& suffix) {
    // Only finds the name; it stays free until the caller puts a file there.
    for (int i = 1;; ++i) {
        std::filesystem::path c = p;
        c += "." + suffix + "-" + std::to_string(i);
        if (!std::filesystem::exists(c)) return c;
    }
}

}  // namespace engine
