#pragma once
// Just enough UTF-8 for text fields: count code points and step back over one.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Code points in s (a malformed byte counts as one).
inline size_t length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

// Byte offset where the last code point of s starts (0 for an empty string).
inline size_t lastCodePointStart(std::string_view s) {
    if (s.empty()) return 0;
    size_t i = s.size() - 1;
    // A code point is at most 4 bytes; stop there so stray continuation bytes go one at a time.
    size_t limit = s.size() >= 4 ? s.size() - 4 : 0;
    while (i > limit && isContinuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

inline void popBack(std::string& s) { s.erase(lastCodePointStart(s)); }

// The first maxCodePoints code points of s.
inline std::string_view prefix(std::string_view s, size_t maxCodePoints) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(s[i]))) {
            if (n == maxCodePoints) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

}  // namespace engine::utf8
