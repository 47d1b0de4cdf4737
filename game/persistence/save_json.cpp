/*
 * Converts a save record to JSON and back. Writing builds an ordered object key by key, so the
 * text keeps the order of the assignments. Reading looks each key up by name, so input order does
 * not matter, unknown keys are ignored and a missing one is an error. The readers throw on the
 * first mismatch with the path of the offending value, and the public entry point turns that into
 * an error result, so a caller gets either a whole record or a message.
 */
#include "game/persistence/save_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace dashlight {

using nlohmann::ordered_json;

namespace {

// Floats print as the platform prints them: the shortest text that reads back as the same float,
// whole numbers without a fraction, and NaN and the infinities as strings.
ordered_json floatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Negative zero equals zero, so the whole-number case below would turn it into 0 and lose the
    // sign.
    if (f == 0 && std::signbit(f)) return -0.0;
    // The bound keeps the cast well inside int64_t, so 3.0f becomes the integer 3.
    if (f == std::trunc(f) && std::fabs(f) < 1e15f) return static_cast<int64_t>(f);
    // Widening the float directly would expose its rounding: 0.1f would print as
    // 0.10000000149011612. Going through its shortest text, "0.1", gives the double that prints as
    // 0.1.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    // The double nearest the float's shortest text prints as that same text.
    return std::strtod(buf, nullptr);
}

const char* kindName(int kind) {
    switch (kind) {
        case SaveDateTime::Utc: return "Utc";
        case SaveDateTime::Local:
        // Kind 3 shares the name Local, so it comes back from JSON as kind 2.
        case 3: return "Local";
        default: return "Unspecified";
    }
}

ordered_json textJson(const std::optional<std::string>& s) { return s ? ordered_json(*s) : ordered_json(nullptr); }

// Reading: every mismatch throws Bad with the JSON path, caught in fromJson.
struct Bad {
    // Not derived from std::exception, so fromJson needs a separate catch for it.
    std::string error;
};

[[noreturn]] void bad(const std::string& path, const std::string& what) { throw Bad{path + ": " + what}; }

// Returns a reference into obj, which must outlive it. An empty path means the top level: the
// error reads "Score: missing" there, but "StarchartSaveData[2].x: missing" for a nested value.
const ordered_json& field(const ordered_json& obj, const char* key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) bad(path.empty() ? key : path + "." + key, "missing");
    return *it;
}

float readFloat(const ordered_json& j, const std::string& path) {
    // Accepts the three strings floatJson writes; any other string falls through to the error
    // below.
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    if (!j.is_number()) bad(path, "expected a number");
    return static_cast<float>(j.get<double>());
}

template <class Int>
Int readInt(const ordered_json& j, const std::string& path) {
    // A number written with a fraction, even 1.0, is not an integer here.
    if (!j.is_number_integer()) bad(path, "expected an integer");
    // The parser stores non-negative integers as unsigned, and those above the int64_t range would
    // wrap if read as signed. For int32_t, 3000000000 fails here, while -5 takes the signed path
    // below.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) bad(path, "out of range");
        return static_cast<Int>(v);
    }
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) bad(path, "out of range");
    return static_cast<Int>(v);
}

bool readBool(const ordered_json& j, const std::string& path) {
    if (!j.is_boolean()) bad(path, "expected true or false");
    return j.get<bool>();
}

std::optional<std::string> readText(const ordered_json& j, const std::string& path) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) bad(path, "expected a string or null");
    return j.get<std::string>();
}

// Null gives a null pointer, and otherwise the result points into j. With allowPresent the result
// may be the string "present", so such callers must test is_array() before indexing.
const ordered_json* arrayOrNull(const ordered_json& j, const std::string& path, bool allowPresent) {
    if (j.is_null()) return nullptr;
    if (allowPresent && j.is_string() && j.get_ref<const std::string&>() == "present") return &j;
    if (!j.is_array()) bad(path, allowPresent ? "expected an array, \"present\" or null" : "expected an array or null");
    return &j;
}

StarchartObjectData readEntry(const ordered_json& j, const std::string& path) {
    if (!j.is_object()) bad(path, "expected an object or null");
    StarchartObjectData d;
    d.x = readFloat(field(j, "x", path), path + ".x");
    d.y = readFloat(field(j, "y", path), path + ".y");
    d.Renamed = readBool(field(j, "Renamed", path), path + ".Renamed");
    // The number is taken as it stands, not checked against the enum's names; toJson writes it
    // back the same way.
    d.ObjectType = static_cast<StarchartObject>(readInt<int32_t>(field(j, "ObjectType", path), path + ".ObjectType"));
    d.Name = readText(field(j, "Name", path), path + ".Name");
    d.AreaName = readText(field(j, "AreaName", path), path + ".AreaName");
    return d;
}

SaveGame readGame(const ordered_json& j) {
    if (!j.is_object()) bad("(top)", "expected an object");
    SaveGame g;
    g.Score = readFloat(field(j, "Score", ""), "Score");
    g.HighScore = readFloat(field(j, "HighScore", ""), "HighScore");
    g.SkillPointsTotal = readInt<int32_t>(field(j, "SkillPointsTotal", ""), "SkillPointsTotal");
    g.SkillPointsCurrent = readInt<int32_t>(field(j, "SkillPointsCurrent", ""), "SkillPointsCurrent");

    // A new SaveGame starts with nine false flags, so they are cleared first; otherwise a JSON
    // null would read as nine flags. The array's own length is kept, with no padding or cutting to
    // nine.
    g.UnlockedUpgrades.reset();
    if (auto* a = arrayOrNull(field(j, "UnlockedUpgrades", ""), "UnlockedUpgrades", false)) {
        g.UnlockedUpgrades.emplace();
        for (size_t i = 0; i < a->size(); ++i)
            g.UnlockedUpgrades->push_back(readBool((*a)[i], "UnlockedUpgrades[" + std::to_string(i) + "]"));
    }

    // "present" yields an empty list: toJson records only that the member was set, not its
    // contents.
    if (auto* a = arrayOrNull(field(j, "StarchartLocations", ""), "StarchartLocations", true)) {
        g.StarchartLocations.emplace();
        if (a->is_array()) {
            for (size_t i = 0; i < a->size(); ++i) {
                std::string path = "StarchartLocations[" + std::to_string(i) + "]";
                auto* inner = arrayOrNull((*a)[i], path, false);
                auto& out = g.StarchartLocations->emplace_back();
                // A null row keeps its place as an empty optional, so later rows keep their index.
                if (!inner) continue;
                out.emplace();
                for (size_t k = 0; k < inner->size(); ++k)
                    out->push_back(readFloat((*inner)[k], path + "[" + std::to_string(k) + "]"));
            }
        }
    }

    // As with StarchartLocations, "present" reads as an empty list, while a real array is read in
    // full.
    if (auto* a = arrayOrNull(field(j, "StarchartObjects", ""), "StarchartObjects", true)) {
        g.StarchartObjects.emplace();
        if (a->is_array())
            for (size_t i = 0; i < a->size(); ++i)
                g.StarchartObjects->push_back(readInt<int32_t>((*a)[i], "StarchartObjects[" + std::to_string(i) + "]"));
    }

    if (auto* a = arrayOrNull(field(j, "StarchartSaveData", ""), "StarchartSaveData", false)) {
        g.StarchartSaveData.emplace();
        g.StarchartSaveData->reserve(a->size());
        for (size_t i = 0; i < a->size(); ++i) {
            const auto& e = (*a)[i];
            auto& out = g.StarchartSaveData->emplace_back();
            // A null entry stays as an empty optional, which toJson writes as null again.
            if (!e.is_null()) out = readEntry(e, "StarchartSaveData[" + std::to_string(i) + "]");
        }
    }

    // Ticks run to about 3.2e18, past what a double holds exactly, so they must be read as an
    // integer.
    g.SaveTime.ticks = readInt<int64_t>(field(j, "SaveTimeTicks", ""), "SaveTimeTicks");
    if (g.SaveTime.ticks < 0 || g.SaveTime.ticks > SaveDateTime::MaxTicks) bad("SaveTimeTicks", "out of range");
    const auto& kind = field(j, "SaveTimeKind", "");
    // A value that is not a string becomes empty text and so ends in the same error as an unknown
    // name.
    std::string k = kind.is_string() ? kind.get<std::string>() : "";
    if (k == "Local") g.SaveTime.kind = SaveDateTime::Local;
    else if (k == "Utc") g.SaveTime.kind = SaveDateTime::Utc;
    else if (k == "Unspecified") g.SaveTime.kind = SaveDateTime::Unspecified;
    else bad("SaveTimeKind", "expected \"Local\", \"Utc\" or \"Unspecified\"");
    g.GameCount = readInt<int32_t>(field(j, "GameCount", ""), "GameCount");
    return g;
}

}  // namespace

ordered_json SaveJson::toJson(const SaveGame& g) {
    ordered_json j;
    j["Score"] = floatJson(g.Score);
    j["HighScore"] = floatJson(g.HighScore);
    j["SkillPointsTotal"] = g.SkillPointsTotal;
    j["SkillPointsCurrent"] = g.SkillPointsCurrent;
    if (g.UnlockedUpgrades) {
        // The reference points into j, and adding another key may move the members, so it is used
        // only until this array is filled.
        auto& a = j["UnlockedUpgrades"] = ordered_json::array();
        for (bool b : *g.UnlockedUpgrades) a.push_back(b);
    } else {
        j["UnlockedUpgrades"] = nullptr;
    }
    // Only presence is written, so a dump does not carry the contents of these two members.
    j["StarchartLocations"] = g.StarchartLocations ? ordered_json("present") : ordered_json(nullptr);
    j["StarchartObjects"] = g.StarchartObjects ? ordered_json("present") : ordered_json(nullptr);
    if (g.StarchartSaveData) {
        auto& a = j["StarchartSaveData"] = ordered_json::array();
        for (const auto& e : *g.StarchartSaveData) {
            if (!e) {
                a.push_back(nullptr);
                continue;
            }
            ordered_json o;
            o["x"] = floatJson(e->x);
            o["y"] = floatJson(e->y);
            o["Renamed"] = e->Renamed;
            o["ObjectType"] = static_cast<int32_t>(e->ObjectType);
            o["Name"] = textJson(e->Name);
            o["AreaName"] = textJson(e->AreaName);
            a.push_back(std::move(o));
        }
    } else {
        j["StarchartSaveData"] = nullptr;
    }
    j["SaveTimeTicks"] = g.SaveTime.ticks;
    j["SaveTimeKind"] = kindName(g.SaveTime.kind);
    j["GameCount"] = g.GameCount;
    return j;
}

std::string SaveJson::dump(const SaveGame& game) {
    // Replace rather than throw on bytes that are not UTF-8 (the decoder already cleans file text).
    return toJson(game).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

SaveJson::Result SaveJson::fromJson(const ordered_json& json) {
    Result r;
    try {
        // game is assigned only once readGame has returned, so a throw part way leaves it empty
        // rather than half filled.
        r.game = readGame(json);
    } catch (const Bad& b) {
        r.error = b.error;
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

SaveJson::Result SaveJson::parse(std::string_view text) {
    // The last argument turns parse exceptions off; malformed text gives a discarded value
    // instead, tested on the next line.
    ordered_json j = ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) return Result{std::nullopt, "not valid JSON"};
    return fromJson(j);
}

}  // namespace dashlight
