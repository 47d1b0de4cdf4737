// check-layers: the code's folders include each other only downwards.
//
//   check-layers [--layers FILE] [--count] ROOT
//
// The order comes from the fenced block tagged `layers` in FILE (ROOT/docs/architecture.md unless
// given): one group a line, lowest first, each a folder of ROOT (engine, game/flow, ..., app). A
// group that has groups of its own below it (game, with game/flow, ...) holds only the files right
// in it. The list items after the block, up to the next heading, written
//
//   - `FROM -> TO`: why
//
// are the exceptions: an include from FROM (a group, a folder or a file) of TO (the same) that goes
// upwards and is allowed. Every `#include "..."` of the .h and .cpp files under ROOT/engine,
// ROOT/game and ROOT/app is read; one that goes from a lower group to a higher one and is no
// exception is named with its file and line, and the check exits 1. The engine never includes a
// higher group, exception or not. An exception that allows nothing any more is named as a warning.
//
// --count prints, instead of checking, the include edges between the groups (a group including
// another at least once is one edge), how many of them go both ways, how many go upwards and how
// many of those are exceptions, with the include lines behind each upward edge.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Exception {
    std::string from, to, why;
    int line = 0;
    bool used = false;
};

struct Layers {
    std::vector<std::string> groups;  // lowest first
    std::vector<Exception> exceptions;
};

struct Include {
    std::string file;  // relative to the root, '/' separated
    int line = 0;
    std::string text;    // as written
    std::string target;  // the included file, relative to the root
};

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Whether path is prefix itself or lies under it, by whole path components.
bool under(const std::string& path, const std::string& prefix) {
    return path == prefix || (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
                              path[prefix.size()] == '/');
}

std::optional<Layers> readLayers(const fs::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    Layers layers;
    enum { Before, Inside, After } where = Before;
    const std::regex exceptionLine(R"(^\s*[-*]\s+`\s*([^`]+?)\s*->\s*([^`]+?)\s*`\s*:\s*(.*)$)");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        const std::string t = trim(line);
        if (where == Before) {
            if (t == "```layers") where = Inside;
        } else if (where == Inside) {
            if (t == "```") {
                where = After;
            } else if (!t.empty()) {
                if (std::find(layers.groups.begin(), layers.groups.end(), t) != layers.groups.end()) {
                    error = file.string() + ":" + std::to_string(n) + ": the group " + t + " is listed twice";
                    return std::nullopt;
                }
                layers.groups.push_back(t);
            }
        } else {
            if (t.rfind("#", 0) == 0) break;  // the next heading ends the exceptions
            std::smatch m;
            if (std::regex_match(line, m, exceptionLine)) {
                if (trim(m[3]).empty()) {
                    error = file.string() + ":" + std::to_string(n) + ": the exception " + m[1].str() +
                            " -> " + m[2].str() + " does not say why";
                    return std::nullopt;
                }
                layers.exceptions.push_back({m[1], m[2], trim(m[3]), n});
            }
        }
    }
    if (where == Before) error = file.string() + ": there is no block tagged layers";
    if (where == Inside) error = file.string() + ": the block tagged layers is not closed";
    if (layers.groups.empty() && error.empty()) error = file.string() + ": the block tagged layers is empty";
    if (!error.empty()) return std::nullopt;
    return layers;
}

// The group a file belongs to: the longest group it lies under, where a group with groups below it
// holds only its own files; nullopt when no group holds it.
std::optional<size_t> groupOf(const Layers& layers, const std::string& path) {
    std::optional<size_t> best;
    for (size_t i = 0; i < layers.groups.size(); ++i) {
        const std::string& g = layers.groups[i];
        if (!under(path, g)) continue;
        if (best && layers.groups[*best].size() >= g.size()) continue;
        best = i;
    }
    if (!best) return std::nullopt;
    const std::string& g = layers.groups[*best];
    const bool hasSubgroups = std::any_of(layers.groups.begin(), layers.groups.end(),
                                          [&](const std::string& o) { return o != g && under(o, g); });
    if (hasSubgroups && path.find('/', g.size() + 1) != std::string::npos) return std::nullopt;
    return best;
}

bool isSource(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".h" || e == ".hpp" || e == ".cpp" || e == ".cc";
}

// Every quoted include of the sources under root/engine, root/game and root/app whose file is in the
// tree: by its path from the root (engine/..., game/...) or next to the including file.
std::vector<Include> readIncludes(const fs::path& root) {
    std::vector<Include> out;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const char* top : {"engine", "game", "app"}) {
        if (!fs::is_directory(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root / top))
            if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string rel = fs::relative(f, root).generic_string();
            std::ifstream in(f);
            std::string line;
            int n = 0;
            while (std::getline(in, line)) {
                ++n;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string text = m[1];
                std::string target;
                if (under(text, "engine") || under(text, "game") || under(text, "app"))
                    target = text;
                else if (fs::exists(f.parent_path() / text))
                    target =
                        fs::relative(fs::weakly_canonical(f.parent_path() / text), fs::weakly_canonical(root))
                            .generic_string();
                else
                    continue;  // a system or generated header
                out.push_back({rel, n, text, target});
            }
        }
    }
    return out;
}

bool matches(const Layers& layers, const std::string& pattern, const std::string& path) {
    const auto it = std::find(layers.groups.begin(), layers.groups.end(), pattern);
    if (it != layers.groups.end()) {
        const auto g = groupOf(layers, path);
        return g && *g == size_t(it - layers.groups.begin());
    }
    return under(path, pattern);
}

Exception* exceptionFor(Layers& layers, const Include& inc) {
    for (Exception& e : layers.exceptions)
        if (matches(layers, e.from, inc.file) && matches(layers, e.to, inc.target)) return &e;
    return nullptr;
}

int count(Layers& layers, const std::vector<Include>& includes) {
    std::map<std::pair<size_t, size_t>, std::vector<const Include*>> edges;
    for (const Include& inc : includes) {
        const auto from = groupOf(layers, inc.file);
        const auto to = groupOf(layers, inc.target);
        if (from && to && *from != *to) edges[{*from, *to}].push_back(&inc);
    }
    int both = 0, up = 0, upLines = 0, excepted = 0, exceptedLines = 0;
    for (const auto& [e, lines] : edges) {
        if (edges.count({e.second, e.first})) ++both;
        if (e.second <= e.first) continue;
        ++up;
        upLines += int(lines.size());
        const auto allowed = std::count_if(lines.begin(), lines.end(), [&](const Include* i) {
            return exceptionFor(layers, *i) != nullptr;
        });
        exceptedLines += int(allowed);
        if (allowed == long(lines.size())) ++excepted;
    }
    std::cout << "edges " << edges.size() << ", both ways " << both << ", upwards " << up << " (" << upLines
              << " include lines), of them exceptions " << excepted << " (" << exceptedLines << " lines)\n";
    for (const auto& [e, lines] : edges) {
        if (e.second <= e.first) continue;
        std::cout << "  " << layers.groups[e.first] << " -> " << layers.groups[e.second] << ":\n";
        for (const Include* i : lines)
            std::cout << "    " << i->file << ":" << i->line << " " << i->text
                      << (exceptionFor(layers, *i) ? "  (exception)" : "") << "\n";
    }
    return 0;
}

int check(Layers& layers, const std::vector<Include>& includes, const std::string& layersName) {
    int errors = 0;
    std::set<std::string> unplaced;
    for (const Include& inc : includes) {
        const auto from = groupOf(layers, inc.file);
        const auto to = groupOf(layers, inc.target);
        if (!from && unplaced.insert(inc.file).second) {
            std::cerr << inc.file << ": is in no group of the block tagged layers in " << layersName << "\n";
            ++errors;
        }
        if (!from || !to || *to <= *from) continue;
        const std::string& lower = layers.groups[*from];
        const std::string& higher = layers.groups[*to];
        Exception* e = exceptionFor(layers, inc);
        if (e && lower != "engine") {
            e->used = true;
            continue;
        }
        std::cerr << inc.file << ":" << inc.line << ": includes \"" << inc.text << "\": " << lower
                  << " is below " << higher
                  << (lower == "engine" ? " (the engine never includes the game or the app)"
                                        : " and this is no listed exception")
                  << " (" << layersName << ")\n";
        ++errors;
    }
    for (const Exception& e : layers.exceptions)
        if (!e.used)
            std::cerr << layersName << ":" << e.line << ": warning: the exception " << e.from << " -> "
                      << e.to << " allows no include any more\n";
    if (errors) std::cerr << errors << " include(s) against the layers\n";
    return errors ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<fs::path> layersFile;
    std::optional<fs::path> root;
    bool counting = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--count") {
            counting = true;
        } else if (a == "--layers" && i + 1 < argc) {
            layersFile = argv[++i];
        } else if (!a.empty() && a[0] != '-' && !root) {
            root = a;
        } else {
            std::cerr << "usage: check-layers [--layers FILE] [--count] ROOT\n";
            return 2;
        }
    }
    if (!root) {
        std::cerr << "usage: check-layers [--layers FILE] [--count] ROOT\n";
        return 2;
    }
    const fs::path file = layersFile.value_or(*root / "docs" / "architecture.md");
    std::string error;
    std::optional<Layers> layers = readLayers(file, error);
    if (!layers) {
        std::cerr << error << "\n";
        return 2;
    }
    const std::vector<Include> includes = readIncludes(*root);
    const std::string name = layersFile ? file.string() : "docs/architecture.md";
    return counting ? count(*layers, includes) : check(*layers, includes, name);
}
