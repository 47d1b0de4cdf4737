// The game's languages cover what the game shows: every text of every scene and template (the
// tutorials included), every upgrade's name and description, every key that a component takes from
// the data ("…Key" fields, loading sayings) and every key the code asks a language for. A text that
// is only a placeholder the code fills in says so with "localize": false and is skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

const std::filesystem::path kRoot = std::filesystem::path(DASHLIGHT_SHARED_DIR).parent_path();
const std::filesystem::path kAssets = kRoot / "assets";

json load(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool hasLetter(const std::string& t) {
    for (unsigned char c : t)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

// Where each shown text was found, for the failure message.
using Found = std::map<std::string, std::string>;

void note(Found& out, const std::string& text, const std::string& where) {
    if (hasLetter(text)) out.emplace(text, where);
}

void collectData(const json& j, const std::string& where, Found& out) {
    if (j.is_object()) {
        const bool placeholder = j.contains("localize") && j["localize"] == false;
        if (!placeholder && j.contains("text") && j["text"].is_string()) note(out, j["text"], where);
        for (auto& [k, v] : j.items()) {
            if (v.is_string() && k.size() > 3 && k.compare(k.size() - 3, 3, "Key") == 0) note(out, v, where);
            if (k == "sayings" && v.is_array())
                for (const json& s : v)
                    if (s.is_string()) note(out, s, where);
            collectData(v, where, out);
        }
    } else if (j.is_array()) {
        for (const json& v : j) collectData(v, where, out);
    }
}

// Every scene and template file, found by walking the folders: a new one is covered as it lands.
Found shownInData() {
    Found out;
    for (const char* dir : {"scenes", "templates"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(kAssets / dir))
            if (e.is_regular_file() && e.path().extension() == ".json")
                collectData(load(e.path()), std::filesystem::relative(e.path(), kRoot).string(), out);
    for (const json& u : load(kAssets / "data/upgrades.json")) {
        note(out, u["fields"]["Name"].get<std::string>(), "assets/data/upgrades.json");
        note(out, u["fields"]["Description"].get<std::string>(), "assets/data/upgrades.json");
    }
    return out;
}

std::string unescape(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            r += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            r += s[i];
        }
    }
    return r;
}

// The argument text of a call that opens at `open` (the index of its '('), up to the matching ')'.
std::string callArguments(const std::string& src, size_t open) {
    int depth = 0;
    bool inString = false;
    for (size_t i = open; i < src.size(); ++i) {
        char c = src[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return src.substr(open + 1, i - open - 1);
    }
    return {};
}

void literalsIn(const std::string& text, std::set<std::string>& out) {
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        out.insert(unescape((*it)[1]));
}

// The keys the code asks a language for: every string literal inside a Translate(...) call, the
// literals returned by a function whose result is handed to Translate, and the authored "…Key"
// texts that the code writes into a widget before translating it.
Found askedByCode() {
    std::map<std::string, std::string> sources;
    for (const char* dir : {"game", "app"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(kRoot / dir))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                sources[std::filesystem::relative(e.path(), kRoot).string()] = read(e.path());

    Found out;
    std::set<std::string> helpers;
    static const std::regex call(R"(\bTranslate\s*\()");
    static const std::regex helperCall(R"(\b([A-Z][A-Za-z0-9_]*)\s*\()");
    static const std::regex keyMember(R"re(\b[A-Za-z]*Key\s*=\s*"((?:[^"\\]|\\.)*)")re");
    for (const auto& [file, src] : sources) {
        for (std::sregex_iterator it(src.begin(), src.end(), call), end; it != end; ++it) {
            const size_t open = size_t(it->position()) + size_t(it->length()) - 1;
            const std::string args = callArguments(src, open);
            std::set<std::string> keys;
            literalsIn(args, keys);
            for (const std::string& k : keys) note(out, k, file);
            for (std::sregex_iterator h(args.begin(), args.end(), helperCall); h != end; ++h)
                helpers.insert((*h)[1]);
        }
        for (std::sregex_iterator it(src.begin(), src.end(), keyMember), end; it != end; ++it)
            note(out, unescape((*it)[1]), file);
    }
    // A helper's literals, from its definition "…Class::Name(…) {" or "Name(…) {" up to the brace
    // that closes it.
    for (const std::string& name : helpers) {
        const std::regex def("(?:::|\\s)" + name + R"(\s*\([^;{)]*\)\s*(?:const\s*)?\{)");
        for (const auto& [file, src] : sources) {
            std::smatch m;
            if (!std::regex_search(src, m, def)) continue;
            size_t i = size_t(m.position()) + size_t(m.length()), depth = 1, start = i;
            for (; i < src.size() && depth > 0; ++i) {
                if (src[i] == '{') ++depth;
                if (src[i] == '}') --depth;
            }
            std::set<std::string> keys;
            literalsIn(src.substr(start, i - start), keys);
            for (const std::string& k : keys) note(out, k, file + " (" + name + ")");
        }
    }
    return out;
}

struct Language {
    std::string name;
    json table;
};

std::vector<Language> languages() {
    std::vector<Language> out;
    for (const json& lang : load(kAssets / "data/languages.json"))
        out.push_back({lang["name"], lang["fields"]["StringDictionary"]});
    return out;
}

TEST(LanguagesData, EveryShownTextHasATranslationInEveryLanguage) {
    Found shown = shownInData();
    // The scan reaches the menus, the upgrade screen and both tutorials.
    for (const char* t : {"PLAY", "EVOLVE", "Tap to continue", "SKIP", "Name this star"})
        EXPECT_TRUE(shown.count(t)) << "the scan of the scenes and templates missed \"" << t << "\"";

    int translations = 0;
    for (const Language& lang : languages()) {
        if (lang.name == "English") {
            EXPECT_TRUE(lang.table.empty()) << "English is the authored text";
            continue;
        }
        ++translations;
        std::set<std::string> keys;
        for (const json& pair : lang.table) {
            const std::string key = pair["Key"];
            EXPECT_TRUE(keys.insert(key).second)
                << lang.name << ": \"" << key << "\" twice; only the first would count";
            EXPECT_FALSE(pair["Value"].get<std::string>().empty()) << lang.name << ": \"" << key << "\"";
        }
        for (const auto& [text, where] : shown)
            EXPECT_TRUE(keys.count(text)) << lang.name << " has no translation of \"" << text << "\" ("
                                          << where << "); a placeholder says \"localize\": false";
    }
    EXPECT_GE(translations, 1);
}

TEST(LanguagesData, EveryKeyTheCodeAsksForHasATranslationInEveryLanguage) {
    Found asked = askedByCode();
    // The scan reaches the upgrade screen's composed lines, the ordinal suffixes through their
    // helper, and the main menu's score lines.
    for (const char* k : {"Costs ", " Skill Points", "st", "th", "HIGHEST SCORE: ", "TOTAL: "})
        EXPECT_TRUE(asked.count(k)) << "the scan of the code missed \"" << k << "\"";

    for (const Language& lang : languages()) {
        if (lang.name == "English") continue;
        std::set<std::string> keys;
        for (const json& pair : lang.table) keys.insert(pair["Key"].get<std::string>());
        for (const auto& [key, where] : asked)
            EXPECT_TRUE(keys.count(key))
                << lang.name << " has no translation of \"" << key << "\", asked for in " << where;
    }
}

}  // namespace
