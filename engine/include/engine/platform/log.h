#pragma once
// The debug log: plain lines, each with a level. Lines go to the terminal (stderr) from a chosen
// level up (warnings and errors unless told otherwise), to the log file once one is open (info
// and up, with the time since start and the level), and to any capture a test installs (every
// line). Error lines are counted; the binary's summary reports them.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

class Log {
  public:
    static Log& instance();
    ~Log();
    void write(LogLevel level, std::string_view line);
    // Echo to stderr at all (on by default; --quiet and batch runs turn it off). The file is
    // written either way.
    void setEcho(bool on) { echo_ = on; }
    // The lowest level the terminal shows (warnings by default).
    void setTerminalLevel(LogLevel level) { terminalLevel_ = level; }
    LogLevel terminalLevel() const { return terminalLevel_; }
    // Starts the log file at path: an earlier file there becomes "<path>.1", and the lines logged
    // since start are written first. False with a reason when the file cannot be created; the
    // lines are then kept for the terminal only.
    bool openFile(const std::filesystem::path& path, std::string* error = nullptr);
    void closeFile();
    // Lines written before a file opens are held back for it; a run that will never open one
    // drops them.
    void dropHeldLines();
    int errorCount() const { return errors_; }
    void resetCounts() { errors_ = 0; }
    // Tests: every line written while a capture is installed is appended to it.
    void setCapture(std::vector<std::string>* lines) { capture_ = lines; }
    // Optional sink (for example a test's own collector); it sees every line.
    std::function<void(LogLevel, std::string_view)> sink;

  private:
    void writeFileLine(double seconds, LogLevel level, std::string_view line);

    bool echo_ = true;
    LogLevel terminalLevel_ = LogLevel::Warning;
    LogLevel fileLevel_ = LogLevel::Info;
    int errors_ = 0;
    std::vector<std::string>* capture_ = nullptr;
    std::FILE* file_ = nullptr;
    struct Held {
        double seconds;
        LogLevel level;
        std::string line;
    };
    std::vector<Held> held_;
    bool holding_ = true;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

inline void logDebug(std::string_view line) {
    Log::instance().write(LogLevel::Debug, line);
}
inline void logInfo(std::string_view line) {
    Log::instance().write(LogLevel::Info, line);
}
inline void logWarning(std::string_view line) {
    Log::instance().write(LogLevel::Warning, line);
}
inline void logError(std::string_view line) {
    Log::instance().write(LogLevel::Error, line);
}

// Installs a capture for the lifetime of the object (tests).
class LogCapture {
  public:
    LogCapture() { Log::instance().setCapture(&lines); }
    ~LogCapture() { Log::instance().setCapture(nullptr); }
    bool contains(std::string_view text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace engine
