// The game's languages cover what the game shows: every label of the menus, the upgrade screen and
// the pause control, every upgrade's name and description, and the pieces the upgrade screen
// builds its lines from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

const std::filesystem::path kAssets = std::filesystem::path(DASHLIGHT_SHARED_DIR).parent_path() / "assets";

json load(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

void collectTexts(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "Text" && j.contains("text") && j["text"].is_string())
            out.insert(j["text"]);
        for (auto& [k, v] : j.items()) collectTexts(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) collectTexts(v, out);
    }
}

// Texts that read the same in every language: the title, numbers and the languages' own names.
bool languageNeutral(const std::string& t) {
    static const std::set<std::string> same = {"DASHLIGHT", "English", "Deutsch", "Français", "0 / 100"};
    if (same.count(t)) return true;
    return t.find_first_not_of("0123456789+-%/ ") == std::string::npos;
}

TEST(LanguagesData, EveryShownTextHasATranslationInEveryLanguage) {
    std::set<std::string> shown;
    for (const char* f :
         {"scenes/main_menu_full.json", "scenes/upgrade_screen.json", "scenes/parts/pause.json",
          "templates/StarchartLargeStarIcon.json", "templates/StarchartSmallStarIcon.json"})
        collectTexts(load(kAssets / f), shown);
    for (const json& u : load(kAssets / "data/upgrades.json")) {
        shown.insert(u["fields"]["Name"].get<std::string>());
        shown.insert(u["fields"]["Description"].get<std::string>());
    }
    // The pieces of the upgrade screen's composed lines.
    for (const char* piece : {"Score: ", "Skill Points: ", "Costs ", " Skill Point", " Skill Points", " SP",
                              "st", "nd", "rd", "th", "HIGHEST SCORE: ", "TOTAL: "})
        shown.insert(piece);
    // The texts of the run's cues and of its summary card, made in code.
    for (const char* text : {"RUN OVER", "SCORE", "BEST", "LEVEL", "NEW STARS", "NEW BEST!", "LEVEL UP",
                             "BOSS INCOMING", "BOSS DEFEATED"})
        shown.insert(text);

    int translations = 0;
    for (const json& lang : load(kAssets / "data/languages.json")) {
        const std::string name = lang["name"];
        const json& table = lang["fields"]["StringDictionary"];
        if (name == "English") {
            EXPECT_TRUE(table.empty()) << "English is the authored text";
            continue;
        }
        ++translations;
        std::set<std::string> keys;
        for (const json& pair : table) {
            const std::string key = pair["Key"];
            EXPECT_TRUE(keys.insert(key).second)
                << name << ": \"" << key << "\" twice; only the first would count";
            EXPECT_FALSE(pair["Value"].get<std::string>().empty()) << name << ": \"" << key << "\"";
        }
        for (const std::string& t : shown) {
            if (languageNeutral(t)) continue;
            EXPECT_TRUE(keys.count(t)) << name << " has no translation of \"" << t << "\"";
        }
    }
    EXPECT_GE(translations, 1);
}

}  // namespace
