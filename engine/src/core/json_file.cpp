#include "engine/core/json_file.h"

#include "engine/platform/data_folder.h"

namespace engine {

bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] parse error " prefix.
        std::string what = e.what();
        if (size_t at = what.find(" at line "); at != std::string::npos) what = what.substr(at + 1);
        error = file + ": /: not valid JSON (" + what + ")";
        return false;
    }
}

bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = file.string() + ": cannot open the file (missing?)";
        return false;
    }
    // Only a regular file of a size an asset can have; a pipe or a device is refused, not waited on.
    std::string text, why;
    if (!DataFolder::readFile(file, text, &why, DataFolder::kDefaultReadLimit, "an asset file")) {
        error = file.string() + ": " + why;
        return false;
    }
    return parseJsonText(text, file.string(), out, error);
}

}  // namespace engine
