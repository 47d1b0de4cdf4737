/*
 * Sends each line to the capture, the sink and stderr, whichever are set, after counting errors.
 */
#include "engine/platform/log.h"

#include <cstdio>

namespace engine {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) ++errors_;
    if (capture_) capture_->emplace_back(line);
    if (sink) sink(level, line);
    if (echo_) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        // A string_view need not end in a null, so the length is passed along.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
}

}  // namespace engine
