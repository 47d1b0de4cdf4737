#pragma once
// The debug log: plain lines. Lines go to stderr (unless muted) and to any capture a test installs.
// Error lines are counted; the binary's summary reports them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static Log& instance();
    void write(LogLevel level, std::string_view line);
    // Echo to stderr (on by default; headless batch runs may turn it off).
    void setEcho(bool on) { echo_ = on; }
    int errorCount() const { return errors_; }
    void resetCounts() { errors_ = 0; }
    // Tests: every line written while a capture is installed is appended to it.
    void setCapture(std::vector<std::string>* lines) { capture_ = lines; }
    // Optional sink (for example a log file in the data folder).
    std::function<void(LogLevel, std::string_view)> sink;

private:
    bool echo_ = true;
    int errors_ = 0;
    std::vector<std::string>* capture_ = nullptr;
};

inline void logInfo(std::string_view line) { Log::instance().write(LogLevel::Info, line); }
inline void logWarning(std::string_view line) { Log::instance().write(LogLevel::Warning, line); }
inline void logError(std::string_view line) { Log::instance().write(LogLevel::Error, line); }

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
