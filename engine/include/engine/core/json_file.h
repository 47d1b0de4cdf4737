#pragma once
// Reading the JSON data files (scenes, templates, assets) with messages that name the file and say
// where the text goes wrong.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reads and parses a JSON file. On failure, error is "<file>: cannot open the file (missing?)" or
// "<file>: /: not valid JSON (at line L, column C: ...)".
bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
// Parses JSON text read from file (named in the message).
bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace engine
