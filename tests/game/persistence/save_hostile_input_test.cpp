// Save files are shared between players: the reader must reject damaged and crafted files with a
// useful message, never crash, hang or allocate without bound. (ASan and UBSan builds run these.)
#include <gtest/gtest.h>

#include "game/persistence/nrbf_reader.h"
#include "game/persistence/nrbf_writer.h"
#include "tests/game/persistence/save_test_support.h"

namespace dashlight {
namespace {

using namespace dashlight::testing;

// Feeds the decoder damaged input and checks how it answers. The damage comes from three places:
// prefixes of the reference files, single flipped bits in one real save, and files assembled by
// hand with savePrefix, saveTail and Bytes. A refusal must carry an offset inside the input, and
// the crafted cases also pin the message and the record it names. Damage that still decodes is
// checked by encoding the result and decoding it again.
std::string progressBytes() { return readBytes(fs::path(DASHLIGHT_SHARED_DIR) / "fixtures/save/progress.save"); }

TEST(SaveHostileInput, EveryTruncationIsRejectedWithAnOffsetInsideTheFile) {
    for (const auto& file : referenceSaves()) {
        std::string bytes = readBytes(file);
        // The loop stops one short of the full length, since the whole file is valid. Length 0 is
        // included, so empty input must be an error too.
        for (size_t len = 0; len < bytes.size(); ++len) {
            SaveDecodeResult r = NrbfReader::decode(std::string_view(bytes).substr(0, len));
            ASSERT_FALSE(r) << file.filename() << " cut to " << len;
            // Equal to len is allowed: a record that runs out of bytes may be reported at the very
            // end of the input.
            EXPECT_LE(r.error.offset, len);
            EXPECT_FALSE(r.error.what.empty());
        }
    }
}

// Any flipped bit either gives an error or a record that survives its own round trip, and the
// quick path for the usual layout never accepts what the general reader would not.
TEST(SaveHostileInput, BitFlipsNeverBreakTheReader) {
    std::string bytes = progressBytes();
    int rejected = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The masks are 1, 8 and 128, so each byte gets a change in its lowest bit, a middle bit
        // and its top bit. The top bit matters in text and in length prefixes, where it marks a
        // continuation.
        for (int bit : {0, 3, 7}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
            SaveDecodeResult r = NrbfReader::decode(damaged);
            SaveDecodeResult general = NrbfReader::decodeGeneral(damaged);
            // Both readers must agree on acceptance first; only then is it valid to dereference
            // both records below.
            ASSERT_EQ(bool(r), bool(general)) << "byte " << i << " bit " << bit;
            if (r) {
                // Encoded bytes are compared instead of the records because a flip can turn a
                // float into NaN, which never equals itself.
                ASSERT_EQ(NrbfWriter::encode(*r.game), NrbfWriter::encode(*general.game)) << "byte " << i << " bit " << bit;
            }
            if (!r) {
                ++rejected;
                continue;
            }
            std::string again = NrbfWriter::encode(*r.game);
            SaveDecodeResult back = NrbfReader::decode(again);
            ASSERT_TRUE(back) << "byte " << i << " bit " << bit << ": " << back.error.describe();
            // The first encoding is the reference here, not the damaged input, which may hold the
            // same record in a different layout.
            EXPECT_EQ(NrbfWriter::encode(*back.game), again);
        }
    }
    // Guards against a loop that proves nothing, such as one over an empty file or a reader that
    // accepts everything.
    EXPECT_GT(rejected, 0);
}

// One hand-made file and the error it must produce. The message is matched as a substring, so the
// wording around it may change freely.
struct Crafted {
    const char* name;
    std::string bytes;
    const char* what;    // part of the message
    const char* record;  // the record named, "" for any
};

// Files made by hand around a valid SaveGame class record (see savePrefix).
std::vector<Crafted> craftedFiles() {
    std::vector<Crafted> cases;
    // Builds a whole file around two callbacks. The first must write exactly four values, one for
    // each array member of SaveGame, or the time and count that follow are read from the wrong
    // place. The second adds top-level records, which is where objects named by a reference (0x09
    // and an id) are defined. 0x0B ends the message.
    auto save = [](auto&& arrays, auto&& after) {
        Bytes b;
        b.raw(savePrefix());
        arrays(b);
        saveTail(b);
        after(b);
        b.u8(0x0B);
        return b.s;
    };
    auto nothing = [](Bytes&) {};
    // Four null records (0x0A), for cases whose fault lies after the SaveGame record.
    auto nulls = [](Bytes& b) { b.u8(0x0A).u8(0x0A).u8(0x0A).u8(0x0A); };

    cases.push_back({"huge string length",
                     save([](Bytes& b) { b.u8(0x0A).u8(0x0A).u8(0x0A).u8(0x09).i32(3); },
                          [](Bytes& b) {
                              b.u8(0x07).i32(3).u8(0).i32(1).i32(1).u8(4).str("StarchartObjectData").i32(2);
                              // The length is stored seven bits per byte, low bits first: four
                              // times 0x7F gives 2^28 - 1, and 7 shifted by 28 brings it to
                              // 2147483647. Only three bytes of text follow, so the reader must
                              // not reserve memory on the strength of the length.
                              b.u8(0x06).i32(4).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).raw("abc");
                          }),
                     "string of 2147483647 bytes", "BinaryObjectString"});
    cases.push_back({"huge primitive array",
                     save([](Bytes& b) { b.u8(0x09).i32(3).u8(0x0A).u8(0x0A).u8(0x0A); },
                          [](Bytes& b) { b.u8(0x0F).i32(3).i32(0x7FFFFFFF).u8(1).raw("\1\1"); }),
                     "array of 2147483647 Boolean values", "ArraySinglePrimitive"});
    cases.push_back({"huge object array of nulls",
                     save([](Bytes& b) { b.u8(0x0A).u8(0x0A).u8(0x0A).u8(0x09).i32(3); },
                          [](Bytes& b) {
                              b.u8(0x07).i32(3).u8(0).i32(1).i32(0x7FFFFFFF).u8(4).str("StarchartObjectData").i32(2);
                              // The null run is exactly as long as the array, so the file is
                              // consistent in itself and only a few bytes long. Comparing lengths
                              // with the bytes left would not catch it; a limit on the total is
                              // needed.
                              b.u8(0x0E).i32(0x7FFFFFFF);
                          }),
                     "exceed what a save may hold", "BinaryArray"});
    cases.push_back({"null run past the end of its array",
                     save([](Bytes& b) { b.u8(0x0A).u8(0x0A).u8(0x0A).u8(0x09).i32(3); },
                          [](Bytes& b) {
                              b.u8(0x07).i32(3).u8(0).i32(1).i32(5).u8(4).str("StarchartObjectData").i32(2);
                              // Six nulls for an array of five: an unchecked run would write one
                              // element past the end.
                              b.u8(0x0D).u8(6);
                          }),
                     "run of 6 nulls overruns the array", "BinaryArray"});
    cases.push_back({"SaveGame referring to itself",
                     save([](Bytes& b) { b.u8(0x0A).u8(0x0A).u8(0x0A).u8(0x09).i32(1); }, nothing),
                     "cyclic reference to object id 1", "MemberReference"});
    cases.push_back({"array containing itself",
                     save([](Bytes& b) { b.u8(0x0A).u8(0x09).i32(3).u8(0x0A).u8(0x0A); },
                          [](Bytes& b) {
                              b.u8(0x07).i32(3).u8(1).i32(1).i32(1).u8(7).u8(11);
                              // The array's single element is a reference to the array's own id,
                              // so following it would never finish.
                              b.u8(0x09).i32(3);
                          }),
                     "cyclic reference to object id 3", "MemberReference"});
    cases.push_back({"reference that points nowhere",
                     save([](Bytes& b) { b.u8(0x09).i32(99).u8(0x0A).u8(0x0A).u8(0x0A); }, nothing),
                     "reference to object id 99 that is never defined", "MemberReference"});
    cases.push_back({"duplicate object id",
                     save(nulls,
                          [](Bytes& b) {
                              // Nothing refers to either string; the clash must be noticed when
                              // the second one is defined.
                              b.u8(0x06).i32(3).str("a");
                              b.u8(0x06).i32(3).str("b");
                          }),
                     "duplicate object id 3", "BinaryObjectString"});
    // The prefix already declares library 2, the one SaveGame belongs to.
    cases.push_back({"duplicate library id", save(nulls, [](Bytes& b) { b.u8(0x0C).i32(2).str("Other"); }),
                     "duplicate library id 2", "BinaryLibrary"});
    // The same fault is tried in two places, because a record at the top level and a record
    // standing for a member's value give different messages: 0x30 is 48 here, 0x14 is 20 in the
    // next case.
    cases.push_back({"unknown record type at the top", save(nulls, [](Bytes& b) { b.u8(0x30); }),
                     "unexpected record type 48", ""});
    cases.push_back({"unknown record type in a value", save([](Bytes& b) { b.u8(0x14); }, nothing),
                     "unexpected record type 20 in a value", ""});
    cases.push_back({"wrong type for a member",
                     save([](Bytes& b) { b.u8(0x09).i32(3).u8(0x0A).u8(0x0A).u8(0x0A); },
                          [](Bytes& b) { b.u8(0x06).i32(3).str("not flags"); }),
                     "SaveGame.UnlockedUpgrades: expected a Boolean array", "BinaryObjectString"});
    cases.push_back({"time past the last valid date",
                     [] {
                         Bytes b;
                         b.raw(savePrefix()).u8(0x0A).u8(0x0A).u8(0x0A).u8(0x0A);
                         // Written without the save helper because saveTail puts in a valid time
                         // of 0. One tick above the maximum is the smallest value that must fail.
                         b.u64(uint64_t(SaveDateTime::MaxTicks) + 1).i32(0).u8(0x0B);
                         return b.s;
                     }(),
                     "past the last valid date", "ClassWithMembersAndTypes"});
    // The extra bytes come after the end mark, so everything before them is a complete, valid
    // save.
    cases.push_back({"trailing bytes", save(nulls, nothing) + "xyz", "3 trailing bytes", ""});
    cases.push_back({"metadata that is not a class",
                     save([](Bytes& b) { b.u8(0x0A).u8(0x0A).u8(0x0A).u8(0x01).i32(5).i32(-1); }, nothing),
                     "metadata id -1 is not a class defined earlier", "ClassWithId"});
    cases.push_back({"deep nesting",
                     save(
                         [](Bytes& b) {
                             b.u8(0x0A).u8(0x0A).u8(0x0A);
                             // A class whose one member holds another of itself, inline, far too deep.
                             b.u8(0x05).i32(10).str("Deep").i32(1).str("m").u8(2).i32(2);
                             // Each step opens an object inside the previous one, with ids 11 to
                             // 5010 so that no duplicate is reported first. A reader that recursed
                             // without a limit could exhaust the stack. The null after the loop
                             // closes the innermost member.
                             for (int i = 0; i < 5000; ++i) b.u8(0x01).i32(11 + i).i32(10);
                             b.u8(0x0A);
                         },
                         nothing),
                     "nested too deeply", "ClassWithId"});
    cases.push_back({"not a save file", std::string("PK\3\4 some archive"), "not a save file", ""});
    cases.push_back({"unsupported version", [] {
                         std::string s = NrbfWriter::encode(SaveGame{});
                         // Byte 9 is the low byte of the major version: the header starts with a
                         // one-byte record type and two four-byte ids.
                         s[9] = 2;
                         return s;
                     }(),
                     "unsupported format version 2.0", "SerializationHeader"});
    return cases;
}

TEST(SaveHostileInput, CraftedFilesAreRejectedWithWhatAndWhere) {
    for (const Crafted& c : craftedFiles()) {
        SCOPED_TRACE(c.name);
        SaveDecodeResult r = NrbfReader::decode(c.bytes);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error.what.find(c.what), std::string::npos) << r.error.describe();
        // An empty string starts with its terminator, so cases that expect no particular record
        // skip this check.
        if (*c.record) {
            EXPECT_EQ(r.error.record, c.record) << r.error.describe();
        }
        EXPECT_LE(r.error.offset, c.bytes.size());
        EXPECT_NE(r.error.describe().find("at byte " + std::to_string(r.error.offset)), std::string::npos);
    }
}

// The dangling reference's offset is the position of its MemberReference record.
TEST(SaveHostileInput, OffsetPointsAtTheFaultyRecord) {
    Bytes b;
    b.raw(savePrefix());
    // Taken before the first member is appended, so it is the index of the 0x09 byte. The id could
    // still have been defined later, so the reader has to remember where the reference stood.
    size_t at = b.s.size();
    b.u8(0x09).i32(42).u8(0x0A).u8(0x0A).u8(0x0A);
    saveTail(b).u8(0x0B);
    SaveDecodeResult r = NrbfReader::decode(b.s);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error.offset, at);
}

// Damaged text costs that text only, as on the platform: invalid UTF-8 becomes U+FFFD.
TEST(SaveHostileInput, InvalidUtf8InANameIsReplaced) {
    SaveGame g;
    // The literal is split because a hex escape takes every hex digit after it, and "c" is one.
    // The name holds a byte that is never valid and a three-byte sequence cut after two.
    g.StarchartSaveData.emplace().push_back(StarchartObjectData{0, 0, false, StarchartObject::SmallStar, "ab\xFF" "c\xE2\x98", {}});
    SaveDecodeResult r = NrbfReader::decode(NrbfWriter::encode(g));
    ASSERT_TRUE(r) << r.error.describe();
    // One replacement for each fault: the two bytes of the cut sequence together become a single
    // U+FFFD, and the letters around them stay.
    EXPECT_EQ((*r.game->StarchartSaveData)[0]->Name, "ab\xEF\xBF\xBD" "c\xEF\xBF\xBD");
}

}  // namespace
}  // namespace dashlight
