/*
 * Passes each line to up to four outputs: a capture list, a sink callback, the log file and
 * stderr. While no file is open but lines are being held, those meant for the file wait in memory
 * with their times, and openFile() writes them first, so the file also covers what happened before
 * it existed. A failed open discards them and ends the holding.
 */
#include "engine/platform/log.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {
// A run that never opens a log file (tests, tools) must not grow without bound.
constexpr size_t kHeldLineLimit = 2000;
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

Log& Log::instance() {
    static Log log;
    return log;
}

Log::~Log() {
    closeFile();
}

void Log::write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) ++errors_;
    if (capture_) capture_->emplace_back(line);
    if (sink) sink(level, line);
    // Capture and sink above take lines of any level; only the file and the terminal have a
    // threshold. The time comes from the steady clock, so changing the system time can't make it
    // jump.
    if (level >= fileLevel_ && (file_ || holding_)) {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (file_)
            writeFileLine(seconds, level, line);
        else if (held_.size() < kHeldLineLimit)
            held_.push_back({seconds, level, std::string(line)});
    }
    if (echo_ && level >= terminalLevel_) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                             : level == LogLevel::Debug   ? "debug: "
                                                          : "";
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
}

void Log::writeFileLine(double seconds, LogLevel level, std::string_view line) {
    std::fprintf(file_, "%10.3f %-7s %.*s\n", seconds, logLevelName(level), static_cast<int>(line.size()),
                 line.data());
    // Flushed line by line: the file is what is left to read after a crash.
    std::fflush(file_);
}

bool Log::openFile(const std::filesystem::path& path, std::string* error) {
    closeFile();
    std::error_code ec;
    // One older log is kept: "run.log" becomes "run.log.1", replacing the previous one.
    std::filesystem::path previous = path;
    previous += ".1";
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::rename(path, previous, ec);
    // Never opens anything but a new regular file: no pipe or device at the path can block the start.
    std::FILE* f = std::fopen(path.c_str(), "wex");
    // Something still occupies the path, for example because it is no regular file and was not
    // renamed. It is removed and creation is tried once more, still exclusively.
    if (!f && errno == EEXIST) {
        std::filesystem::remove(path, ec);
        f = std::fopen(path.c_str(), "wex");
    }
    if (!f) {
        if (error) *error = "cannot create " + path.string() + " (" + std::strerror(errno) + ")";
        // With no file to receive them, the held lines would only take up memory.
        dropHeldLines();
        return false;
    }
    file_ = f;
    holding_ = false;
    // Uses the stored times, so early lines show when they were logged, not when the file was
    // opened.
    for (auto& h : held_) writeFileLine(h.seconds, h.level, h.line);
    held_.clear();
    held_.shrink_to_fit();
    return true;
}

void Log::closeFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Log::dropHeldLines() {
    holding_ = false;
    held_.clear();
    held_.shrink_to_fit();
}

}  // namespace engine
