#pragma once
// Shared by the save tests: the reference files, JSON comparison that treats numbers as the floats
// they stand for, a scratch folder, and a byte builder for crafting damaged files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/persistence/nrbf_writer.h"
#include "game/persistence/save_game.h"

namespace dashlight::testing {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The library the platform's reference files were written under; the peer only reads that one.
inline constexpr const char* kPeerLibrary = "SaveFixtureTypes, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every .save file written by the platform's serializer, each with its .json twin.
inline std::vector<fs::path> referenceSaves() {
    std::vector<fs::path> files;
    for (const fs::path& dir : {fs::path(DASHLIGHT_SHARED_DIR) / "fixtures/save",
                               fs::path(DASHLIGHT_SOURCE_DIR) / "tests/game/persistence/data"})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".save") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

inline fs::path twinOf(const fs::path& save) {
    fs::path j = save;
    j += ".json";
    return j;
}

// Same JSON, key order included; numbers equal when they are the same float (the platform prints
// floats with up to nine digits, we with the fewest that read back).
inline bool sameJson(const ordered_json& a, const ordered_json& b, std::string* where, const std::string& path = "") {
    auto fail = [&] {
        if (where) *where = (path.empty() ? "(top)" : path) + ": " + a.dump() + " vs " + b.dump();
        return false;
    };
    if (a.is_number() && b.is_number()) {
        if (a.is_number_integer() && b.is_number_integer()) return a == b ? true : fail();
        float fa = a.get<float>(), fb = b.get<float>();
        return std::memcmp(&fa, &fb, sizeof fa) == 0 || fa == fb ? true : fail();
    }
    if (a.type() != b.type()) return fail();
    if (a.is_object()) {
        if (a.size() != b.size()) return fail();
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return fail();
            if (!sameJson(ia.value(), ib.value(), where, path + "." + ia.key())) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return fail();
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i], where, path + "[" + std::to_string(i) + "]")) return false;
        return true;
    }
    return a == b ? true : fail();
}

// A fresh folder per test (and per tag within a test), removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + (tag.empty() ? "" : "." + tag);
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("dashlight-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    const fs::path& path() const { return dir_; }
    fs::path operator/(const std::string& name) const { return dir_ / name; }

private:
    fs::path dir_;
};

// Little-endian bytes for crafting files by hand.
struct Bytes {
    std::string s;
    Bytes& u8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& i32(int32_t v) {
        s.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& u64(uint64_t v) {
        s.append(reinterpret_cast<const char*>(&v), 8);
        return *this;
    }
    Bytes& str(std::string_view v) {
        u8(static_cast<int>(v.size()));  // short strings only: one length byte
        s.append(v);
        return *this;
    }
    Bytes& raw(std::string_view v) {
        s.append(v);
        return *this;
    }
};

// A save file cut off just where SaveGame's four array members begin: header, library, the
// SaveGame class record and its four numbers. Crafted files append the rest.
inline std::string savePrefix() {
    SaveGame g;
    g.UnlockedUpgrades.reset();
    std::string b = NrbfWriter::encode(g);
    // The null record of each of the four arrays, the DateTime, GameCount and MessageEnd.
    return b.substr(0, b.size() - (4 + 8 + 4 + 1));
}

// SaveGame's members after the arrays: a valid time and GameCount.
inline Bytes& saveTail(Bytes& b) { return b.u64(0).i32(0); }

// Runs a shell command, returns its exit status and standard output.
inline int runCommand(const std::string& cmd, std::string* out) {
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace dashlight::testing
