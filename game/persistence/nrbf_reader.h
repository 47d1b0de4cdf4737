#pragma once
// Reads a save file: the binary serialization format (MS-NRBF) that the platform's serializer
// writes. Files are shared between players, so the reader treats every byte as hostile: lengths are
// checked against the bytes left, ids and references validated, counts and nesting bounded. It
// never throws; a bad file gives an error naming what is wrong and where.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/save_game.h"

namespace dashlight {

struct SaveDecodeError {
    std::string what;    // "reference to object id 7 that is never defined"
    size_t offset = 0;   // byte offset of the record (or field) at fault
    std::string record;  // record type being read there ("ClassWithId"), empty when none

    // One line: "what at byte N (record R)".
    std::string describe() const;
};

struct SaveDecodeResult {
    std::optional<SaveGame> game;  // set exactly when decoding succeeded
    SaveDecodeError error;

    explicit operator bool() const { return game.has_value(); }
};

class NrbfReader {
public:
    // Limits that keep a crafted file from costing more than a real one could. Runs of nulls and
    // shared references let a few bytes stand for much more, so the two budgets also grow with
    // the file's size rather than letting a tiny file claim the whole allowance.
    static constexpr size_t MaxInputBytes = 16u << 20;
    static constexpr size_t MaxValues = 1u << 22;        // member values plus array slots
    static constexpr size_t ValuesPerInputByte = 16;
    static constexpr size_t MaxOutputBytes = 64u << 20;  // what the decoded record may occupy
    static constexpr size_t OutputBytesPerInputByte = 256;
    static constexpr int MaxDepth = 64;                  // nesting of inline records

    static constexpr size_t valueLimit(size_t inputBytes) {
        return std::min(MaxValues, (1u << 16) + ValuesPerInputByte * inputBytes);
    }
    static constexpr size_t outputLimit(size_t inputBytes) {
        return std::min(MaxOutputBytes, (8u << 20) + OutputBytesPerInputByte * inputBytes);
    }

    // Decodes one SaveGame graph. Classes are matched by class name whatever library they claim,
    // so files written under another library name still load.
    static SaveDecodeResult decode(std::string_view bytes);
    // The general reader alone, without the quick path for the usual layout (see
    // NrbfCanonicalReader); the two must agree on every file, which tests and the fuzzer check.
    static SaveDecodeResult decodeGeneral(std::string_view bytes);
};

}  // namespace dashlight
