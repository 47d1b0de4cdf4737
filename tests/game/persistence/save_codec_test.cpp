// The save codec against the platform's serializer: its files decode to their JSON twins, our
// files are byte for byte what it writes, and it reads back what we write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/persistence/nrbf_canonical_reader.h"
#include "game/persistence/nrbf_reader.h"
#include "game/persistence/nrbf_writer.h"
#include "game/persistence/save_json.h"
#include "tests/game/persistence/save_test_support.h"

namespace dashlight {
namespace {

using namespace dashlight::testing;

SaveGame decodeOrFail(const std::string& bytes) {
    SaveDecodeResult r = NrbfReader::decode(bytes);
    EXPECT_TRUE(r) << r.error.describe();
    return r ? *r.game : SaveGame{};
}

TEST(SaveCodec, ReferenceFilesDecodeToTheirJsonTwins) {
    auto files = referenceSaves();
    ASSERT_GE(files.size(), 6u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        SaveDecodeResult r = NrbfReader::decode(readBytes(file));
        ASSERT_TRUE(r) << r.error.describe();
        std::string twin = readBytes(twinOf(file));
        while (!twin.empty() && twin.back() == '\n') twin.pop_back();
        std::string where;
        EXPECT_TRUE(sameJson(SaveJson::toJson(*r.game), ordered_json::parse(twin), &where)) << where;
        // The shared fixtures hold only numbers whose text we print the platform's way.
        if (file.parent_path().filename() == "save") {
            EXPECT_EQ(SaveJson::dump(*r.game), twin);
        }
    }
}

TEST(SaveCodec, DecodesWhatTheGameNeverWrites) {
    SaveGame g = decodeOrFail(readBytes(fs::path(DASHLIGHT_SOURCE_DIR) / "tests/game/persistence/data/extra.save"));
    ASSERT_TRUE(g.StarchartLocations);
    ASSERT_EQ(g.StarchartLocations->size(), 4u);
    EXPECT_EQ((*g.StarchartLocations)[0], (std::vector<float>{1.5f, -2.0f}));
    EXPECT_FALSE((*g.StarchartLocations)[1]);
    EXPECT_EQ((*g.StarchartLocations)[2], (*g.StarchartLocations)[0]);  // the same array, shared
    EXPECT_EQ((*g.StarchartLocations)[3], std::vector<float>{});
    EXPECT_EQ(g.StarchartObjects, (std::vector<int32_t>{3, -5}));
    EXPECT_TRUE(std::isnan(g.HighScore));
    EXPECT_EQ(g.SaveTime.kind, SaveDateTime::Utc);
    ASSERT_EQ(g.StarchartSaveData->size(), 300u);
    EXPECT_EQ((*g.StarchartSaveData)[299], (*g.StarchartSaveData)[0]);
    EXPECT_EQ((*g.StarchartSaveData)[3]->AreaName, "same");
}

// Our writer emits the platform's record sequence exactly: under the same library name the bytes
// are identical, ids and string references included.
TEST(SaveCodec, ReencodingUnderTheReferenceLibraryGivesTheSameBytes) {
    for (const char* name : {"fresh.save", "progress.save", "unicode-and-unknown-kind.save", "null-starchart.save"}) {
        SCOPED_TRACE(name);
        std::string bytes = readBytes(fs::path(DASHLIGHT_SHARED_DIR) / "fixtures/save" / name);
        EXPECT_EQ(NrbfWriter::encode(decodeOrFail(bytes), kPeerLibrary), bytes);
    }
    std::string nulls = readBytes(fs::path(DASHLIGHT_SOURCE_DIR) / "tests/game/persistence/data/nulls.save");
    EXPECT_EQ(NrbfWriter::encode(decodeOrFail(nulls), kPeerLibrary), nulls);
}

TEST(SaveCodec, WritesOurLibraryNameAndNullsWhatTheGameNeverUses) {
    SaveGame g = decodeOrFail(readBytes(fs::path(DASHLIGHT_SOURCE_DIR) / "tests/game/persistence/data/extra.save"));
    std::string bytes = NrbfWriter::encode(g);
    EXPECT_NE(bytes.find(NrbfWriter::LibraryName), std::string::npos);
    SaveGame back = decodeOrFail(bytes);
    EXPECT_FALSE(back.StarchartLocations);
    EXPECT_FALSE(back.StarchartObjects);
    EXPECT_EQ(back.StarchartSaveData, g.StarchartSaveData);
}

SaveGame awkwardRecord() {
    SaveGame g;
    g.Score = 0.1f;
    g.HighScore = -0.0f;
    g.SkillPointsTotal = std::numeric_limits<int32_t>::max();
    g.SkillPointsCurrent = -1;
    g.UnlockedUpgrades = std::vector<bool>{true, false, true};
    g.SaveTime = SaveDateTime{SaveDateTime::MaxTicks, 3};
    g.GameCount = std::numeric_limits<int32_t>::min();
    auto& d = g.StarchartSaveData.emplace();
    auto entry = [](float x, float y, int kind, std::optional<std::string> name, std::optional<std::string> area = {}) {
        return StarchartObjectData{x, y, false, static_cast<StarchartObject>(kind), std::move(name), std::move(area)};
    };
    d.push_back(entry(1e-30f, 3e38f, 7, "\xC3\x89toile du Nord \xE2\x98\x85 \xF0\x9F\x8C\x9F"));
    d.push_back(std::nullopt);
    d.push_back(entry(-1, 2, -1, std::nullopt));
    d.insert(d.end(), 2, std::nullopt);  // a run of two
    d.push_back(entry(5, 6, std::numeric_limits<int32_t>::min(), "", ""));
    d.insert(d.end(), 255, std::nullopt);
    d.push_back(entry(7, 8, 2, "Big Filler", "Big Filler"));  // the same text twice in one entry
    d.insert(d.end(), 256, std::nullopt);
    d.push_back(entry(9, 10, 3, "Big Filler", std::string(300, 'x')));  // and again, and a long name
    d.back()->Renamed = true;
    return g;
}

TEST(SaveCodec, RoundTripKeepsEveryField) {
    SaveGame g = awkwardRecord();
    std::string bytes = NrbfWriter::encode(g);
    SaveGame back = decodeOrFail(bytes);
    EXPECT_EQ(back, g);
    EXPECT_TRUE(std::signbit(back.HighScore));
    EXPECT_EQ(NrbfWriter::encode(back), bytes);

    // NaN compares unequal to itself, so check the bits survive.
    g.Score = std::numeric_limits<float>::quiet_NaN();
    g.HighScore = -std::numeric_limits<float>::infinity();
    bytes = NrbfWriter::encode(g);
    back = decodeOrFail(bytes);
    EXPECT_TRUE(std::isnan(back.Score));
    EXPECT_EQ(back.HighScore, g.HighScore);
    EXPECT_EQ(NrbfWriter::encode(back), bytes);
}

TEST(SaveCodec, NullArraysStayNull) {
    SaveGame g;
    g.UnlockedUpgrades.reset();
    g.StarchartSaveData.reset();
    EXPECT_EQ(decodeOrFail(NrbfWriter::encode(g)), g);
    g.StarchartSaveData.emplace();
    g.UnlockedUpgrades.emplace();
    EXPECT_EQ(decodeOrFail(NrbfWriter::encode(g)), g);
}

TEST(SaveCodec, JsonRoundTrip) {
    SaveGame g = awkwardRecord();
    g.SaveTime.kind = SaveDateTime::Utc;
    SaveJson::Result r = SaveJson::parse(SaveJson::dump(g));
    ASSERT_TRUE(r.game) << r.error;
    EXPECT_EQ(*r.game, g);
}

TEST(SaveCodec, JsonErrorsNameThePath) {
    struct Case {
        const char* edit;  // replaces the first match of `from`
        const char* from;
        const char* expected;
    };
    const Case cases[] = {
        {R"("x":"left")", R"("x":-12.5)", "StarchartSaveData[0].x: expected a number"},
        {R"("SkillPointsTotal":4294967296)", R"("SkillPointsTotal":7)", "SkillPointsTotal: out of range"},
        {R"("SaveTimeKind":"Mars")", R"("SaveTimeKind":"Local")", "SaveTimeKind"},
        {R"("Nam":"Vega")", R"("Name":"Vega")", "StarchartSaveData[2].Name: missing"},
        {R"([true,1,)", R"([true,false,)", "UnlockedUpgrades[1]"},
    };
    std::string good = readBytes(fs::path(DASHLIGHT_SHARED_DIR) / "fixtures/save/progress.save.json");
    for (const Case& c : cases) {
        std::string text = good;
        text.replace(text.find(c.from), std::strlen(c.from), c.edit);
        SaveJson::Result r = SaveJson::parse(text);
        EXPECT_FALSE(r.game) << c.edit;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

// The quick path must take every file the two writers produce, and give what the general reader
// gives; files it does not take still decode through the general reader.
TEST(SaveCodec, QuickPathTakesWhatTheWritersWriteAndAgreesWithTheGeneralReader) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& file : referenceSaves()) files.emplace_back(file.filename().string(), readBytes(file));
    SaveGame awkward = awkwardRecord();
    files.emplace_back("awkward, ours", NrbfWriter::encode(awkward));
    files.emplace_back("awkward, platform's library", NrbfWriter::encode(awkward, kPeerLibrary));
    SaveGame empty;
    empty.UnlockedUpgrades.reset();
    files.emplace_back("all null", NrbfWriter::encode(empty));
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        SaveDecodeResult general = NrbfReader::decodeGeneral(bytes);
        ASSERT_TRUE(general) << general.error.describe();
        std::optional<SaveGame> quick = NrbfCanonicalReader::tryDecode(bytes);
        // Only the hand-made files with the never-written arrays and shared entries fall through.
        if (name == "extra.save") {
            EXPECT_FALSE(quick);
            continue;
        }
        ASSERT_TRUE(quick);
        EXPECT_EQ(NrbfWriter::encode(*quick), NrbfWriter::encode(*general.game));
    }
}

// The platform's own reader is the judge of our files. It needs mono (scripts/install-deps --test).
TEST(SaveCodec, PlatformReaderReadsOurFiles) {
    const std::string peer = std::string(DASHLIGHT_SHARED_DIR) + "/tools/save-peer/peer";
    ScratchFolder dir;
    std::vector<std::pair<std::string, SaveGame>> records;
    for (const auto& file : referenceSaves())
        records.emplace_back(file.filename().string(), decodeOrFail(readBytes(file)));
    records.emplace_back("awkward", awkwardRecord());

    for (auto& [name, game] : records) {
        SCOPED_TRACE(name);
        fs::path ours = dir / (name + ".ours");
        writeBytes(ours, NrbfWriter::encode(game, kPeerLibrary));
        std::string out;
        int rc = runCommand("'" + peer + "' read '" + ours.string() + "' 2>&1", &out);
        ASSERT_EQ(rc, 0) << out;
        // We write the two never-used members as null, whatever the record held.
        game.StarchartLocations.reset();
        game.StarchartObjects.reset();
        std::string where;
        EXPECT_TRUE(sameJson(ordered_json::parse(out), SaveJson::toJson(game), &where)) << where;
    }
}

}  // namespace
}  // namespace dashlight
