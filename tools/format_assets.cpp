// format-assets: writes the game's JSON data files in one readable style, or checks that they are.
//
//   format-assets [--check] PATH...     (files, or folders searched for *.json)
//
// The style: two spaces a level; keys in the order the file gives them; a value stays on one line
// when it fits in 110 columns and holds no more than one level of lists or objects inside it, so a
// vector or a colour ([0.5, 0.5], [1, 1, 1, 0.8]) or a whole small component is one line; a longer
// list of plain values, or a longer component of plain fields, vectors and colours, is packed,
// several to a line. The output depends on the values alone, so
// formatting a formatted file changes nothing. --check rewrites nothing: it names every file not in
// the style and exits 1.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;
constexpr size_t kWidth = 110;

std::string scalar(const json& v) {
    return v.dump(-1, ' ', false, json::error_handler_t::strict);
}

bool isContainer(const json& v) {
    return v.is_array() || v.is_object();
}

// Levels of lists and objects: 0 for a plain value, 1 for [1, 2], 2 for {"color": [1, 1, 1]}.
int depth(const json& v) {
    if (!isContainer(v) || v.empty()) return isContainer(v) ? 1 : 0;
    int d = 0;
    for (const json& e : v) d = std::max(d, depth(e));
    return d + 1;
}

std::string oneLine(const json& v) {
    if (!isContainer(v)) return scalar(v);
    std::string out(v.is_array() ? "[" : "{");
    bool first = true;
    if (v.is_array()) {
        for (const json& e : v) {
            out += (first ? "" : ", ") + oneLine(e);
            first = false;
        }
    } else {
        for (auto& [k, e] : v.items()) {
            out += (first ? "" : ", ") + scalar(json(k)) + ": " + oneLine(e);
            first = false;
        }
    }
    return out + (v.is_array() ? "]" : "}");
}

// Writes v whose first line starts after `used` columns, at indentation level `indent` (spaces).
void write(const json& v, size_t indent, size_t used, std::string& out) {
    if (!isContainer(v) || v.empty()) {
        out += oneLine(v);
        return;
    }
    std::string line = oneLine(v);
    if (depth(v) <= 2 && used + line.size() <= kWidth) {
        out += line;
        return;
    }
    const std::string pad(indent + 2, ' ');
    // Plain values, and the key-value pairs of an object whose values are plain or short flat lists,
    // are packed: as many to a line as fit.
    std::vector<std::string> items;
    bool packed = depth(v) <= 2;
    if (v.is_array()) {
        packed = packed && std::none_of(v.begin(), v.end(), isContainer);
        if (packed)
            for (const json& e : v) items.push_back(scalar(e));
    } else if (packed) {
        for (auto& [k, e] : v.items()) {
            items.push_back(scalar(json(k)) + ": " + oneLine(e));
            if (pad.size() + items.back().size() + 1 > kWidth) packed = false;
        }
    }
    out += v.is_array() ? "[" : "{";
    if (packed) {
        std::string current;
        for (size_t i = 0; i < items.size(); ++i) {
            std::string item = items[i] + (i + 1 < items.size() ? "," : "");
            if (!current.empty() && pad.size() + current.size() + 1 + item.size() > kWidth) {
                out += "\n" + pad + current;
                current.clear();
            }
            current += (current.empty() ? "" : " ") + item;
        }
        out += "\n" + pad + current;
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) {
            out += "\n" + pad;
            write(v[i], indent + 2, pad.size(), out);
            if (i + 1 < v.size()) out += ",";
        }
    } else {
        size_t i = 0;
        for (auto& [k, e] : v.items()) {
            std::string key = scalar(json(k)) + ": ";
            out += "\n" + pad + key;
            write(e, indent + 2, pad.size() + key.size(), out);
            if (++i < v.size()) out += ",";
        }
    }
    out += "\n" + std::string(indent, ' ') + (v.is_array() ? "]" : "}");
}

std::string format(const json& v) {
    std::string out;
    write(v, 0, 0, out);
    return out + "\n";
}

bool readText(const std::filesystem::path& p, std::string& text) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: format-assets [--check] PATH...\n";
            return 0;
        } else if (std::filesystem::is_directory(a)) {
            for (auto& e : std::filesystem::recursive_directory_iterator(a))
                if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: format-assets [--check] PATH...\n";
        return 2;
    }
    std::sort(files.begin(), files.end());
    int outOfStyle = 0, failed = 0;
    for (auto& f : files) {
        std::string text;
        if (!readText(f, text)) {
            std::cerr << f.string() << ": cannot open the file\n";
            ++failed;
            continue;
        }
        json v = json::parse(text, nullptr, false);
        if (v.is_discarded()) {
            std::cerr << f.string() << ": not valid JSON\n";
            ++failed;
            continue;
        }
        std::string formatted = format(v);
        if (formatted == text) continue;
        ++outOfStyle;
        if (check) {
            std::cerr << f.string() << ": not in the asset file style (run tools/format-assets.sh)\n";
            continue;
        }
        std::ofstream out(f, std::ios::binary | std::ios::trunc);
        out << formatted;
        if (!out) {
            std::cerr << f.string() << ": cannot write the file\n";
            ++failed;
        }
    }
    if (failed) return 2;
    if (check && outOfStyle) return 1;
    if (!check)
        std::cout << "format-assets: " << outOfStyle << " of " << files.size() << " files rewritten\n";
    return 0;
}
