// The "save" command: dump, build and bench, and the exit codes scripts rely on.
#include <gtest/gtest.h>

#include <sstream>

#include "game/persistence/save_cli.h"
#include "tests/game/persistence/save_test_support.h"

namespace dashlight {
namespace {

using namespace dashlight::testing;

// Each test runs the command inside the test process through save() and checks the exit code and
// both output streams held here. Code 0 means success, 2 a file that can't be read or converted,
// and 1 wrong arguments. The streams stay apart so that a failed dump can be shown to print
// nothing on the normal output.
struct Outcome {
    int code;
    std::string out, err;
};

Outcome save(std::vector<std::string> args) {
    // runSaveCommand expects the command's own name as the first argument.
    args.insert(args.begin(), "save");
    std::ostringstream out, err;
    int code = runSaveCommand(args, out, err);
    return {code, out.str(), err.str()};
}

const fs::path kFixtures = fs::path(DASHLIGHT_SHARED_DIR) / "fixtures/save";

TEST(SaveCommand, DumpPrintsTheFixtureJson) {
    Outcome r = save({"dump", (kFixtures / "progress.save").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, readBytes(kFixtures / "progress.save.json"));
}

TEST(SaveCommand, UnreadableFileExitsTwoNamingWhatAndWhere) {
    ScratchFolder dir;
    // Byte 287 holds the one-byte length 45, so the text starts at 288 and a file cut to 300 bytes
    // has 12 of it left.
    writeBytes(dir / "cut.save", readBytes(kFixtures / "progress.save").substr(0, 300));
    Outcome r = save({"dump", (dir / "cut.save").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("cut.save"), std::string::npos) << r.err;
    // The cut falls inside the member type name whose length prefix is at byte 287.
    EXPECT_NE(r.err.find("string of 45 bytes, only 12 left at byte 287"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(record "), std::string::npos) << r.err;

    EXPECT_EQ(save({"dump", (dir / "missing.save").string()}).code, 2);
    // Valid JSON that lacks the other members must fail before an output file appears.
    writeBytes(dir / "bad.json", "{\"Score\": 1}");
    EXPECT_EQ(save({"build", (dir / "bad.json").string(), (dir / "out.save").string()}).code, 2);
    EXPECT_FALSE(fs::exists(dir / "out.save"));
}

TEST(SaveCommand, BuildFromTheJsonTwinRecreatesTheFile) {
    ScratchFolder dir;
    for (const char* name : {"progress.save", "unicode-and-unknown-kind.save", "null-starchart.save"}) {
        SCOPED_TRACE(name);
        fs::path out = dir / name;
        // The library name is stored in the file, so the bytes match only when built under the
        // fixture's own name.
        Outcome r = save({"build", twinOf(kFixtures / name).string(), out.string(), "--library", kPeerLibrary});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(readBytes(out), readBytes(kFixtures / name));
    }
    // Without --library the file carries ours and still dumps to the same JSON.
    fs::path ours = dir / "ours.save";
    ASSERT_EQ(save({"build", twinOf(kFixtures / "progress.save").string(), ours.string()}).code, 0);
    EXPECT_EQ(save({"dump", ours.string()}).out, readBytes(kFixtures / "progress.save.json"));
}

TEST(SaveCommand, BenchPrintsMicrosecondsPerDecodeAndEncode) {
    // A short run keeps the test quick; timings vary by machine, so they need only be positive.
    Outcome r = save({"bench", (kFixtures / "progress.save").string(), "--seconds", "0.02"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto j = ordered_json::parse(r.out);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_GT(j.at("decode_us").get<double>(), 0);
    EXPECT_GT(j.at("encode_us").get<double>(), 0);
}

TEST(SaveCommand, UsageErrorsExitOne) {
    // In order: no subcommand, a missing path, an unknown subcommand and a negative duration. The
    // last must give 1, not the 2 of an unreadable file.
    for (auto args : std::vector<std::vector<std::string>>{{}, {"dump"}, {"frobnicate", "x"}, {"bench", "f", "--seconds", "-1"}}) {
        Outcome r = save(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
}

}  // namespace
}  // namespace dashlight
