/*
 * Turns JSON text, or a whole file read into memory, into a document, and reports failure as false
 * plus a message that starts with the file's name.
 */
#include "engine/core/json_file.h"

#include <fstream>
#include <sstream>

namespace engine {

bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error) {
    try {
        // Bad text throws before the assignment, so out keeps its old value.
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] parse error " prefix.
        std::string what = e.what();
        // The + 1 skips the leading space; without this marker the library's full text is kept.
        if (size_t at = what.find(" at line "); at != std::string::npos) what = what.substr(at + 1);
        error = file + ": /: not valid JSON (" + what + ")";
        return false;
    }
}

bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the file (missing?)";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseJsonText(ss.str(), file.string(), out, error);
}

}  // namespace engine
