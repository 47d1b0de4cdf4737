/*
 * Runs the save subcommands: the second argument picks one, which checks its own argument count
 * and returns the exit code. Dumping and timing share one path that reads and decodes a save file
 * and reports why it could not. Building goes the other way, from JSON text through a decoded
 * record to encoded bytes on disk. Results go to one stream and failures to the other, so a script
 * can read the output alone.
 */
#include "game/persistence/save_cli.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/data_folder.h"
#include "game/persistence/nrbf_reader.h"
#include "game/persistence/nrbf_writer.h"
#include "game/persistence/save_file.h"
#include "game/persistence/save_json.h"

namespace dashlight {

namespace {

constexpr const char* kUsage =
    "usage: save dump FILE | save build FILE.json OUT.save [--library NAME] | save bench FILE [--seconds S]\n";

// Returns the exit code for a usage error, so a caller can print the text and leave in one
// statement.
int usage(std::ostream& err) {
    err << kUsage;
    return 1;
}

// Reads and decodes FILE, or says why not.
std::optional<SaveGame> load(const std::string& cmd, const std::string& file, std::string* bytes, std::ostream& err) {
    std::string data, why;
    if (!SaveFile::readBytes(file, data, why)) {
        err << "save " << cmd << ": " << why << "\n";
        return std::nullopt;
    }
    SaveDecodeResult r = NrbfReader::decode(data);
    if (!r) {
        err << "save " << cmd << ": " << file << " is unreadable: " << r.error.describe() << "\n";
        return std::nullopt;
    }
    // The bytes are moved out only after decoding has finished with them. Dump passes null because
    // it needs just the record.
    if (bytes) *bytes = std::move(data);
    return std::move(r.game);
}

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3) return usage(err);
    auto game = load("dump", args[2], nullptr, err);
    if (!game) return 2;
    out << SaveJson::dump(*game) << "\n";
    return 0;
}

int build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string library(NrbfWriter::LibraryName);
    // Six arguments are accepted only with --library in fifth place; any other count than four
    // falls through to the usage text.
    if (args.size() == 6 && args[4] == "--library") library = args[5];
    else if (args.size() != 4) return usage(err);
    std::string text, why;
    if (!engine::DataFolder::readFile(args[2], text, &why)) {
        err << "save build: " << why << "\n";
        return 2;
    }
    SaveJson::Result r = SaveJson::parse(text);
    if (!r.game) {
        err << "save build: " << args[2] << " is unreadable: " << r.error << "\n";
        return 2;
    }
    // A failed write returns 1, while unreadable or invalid input above returns 2.
    if (!engine::DataFolder::writeFileAtomic(args[3], NrbfWriter::encode(*r.game, library), &why)) {
        err << "save build: " << why << "\n";
        return 1;
    }
    out << "wrote " << args[3] << "\n";
    return 0;
}

// Runs f repeatedly for about `seconds` and returns microseconds per run.
template <class F>
double timePerRun(double seconds, F&& f) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto until = start + std::chrono::duration<double>(seconds);
    long runs = 0;
    clock::time_point now;
    // The clock is read once per 16 runs to keep its cost out of the figure. The body runs at
    // least once, so runs is never zero, and the division uses the time really elapsed: 16 runs in
    // 80 us give 5.0.
    do {
        for (int i = 0; i < 16; ++i) f();
        runs += 16;
        now = clock::now();
    } while (now < until);
    return std::chrono::duration<double, std::micro>(now - start).count() / double(runs);
}

int bench(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    double seconds = 2.0;
    if (args.size() == 5 && args[3] == "--seconds") {
        char* end = nullptr;
        seconds = std::strtod(args[4].c_str(), &end);
        // Rejects trailing text such as "2x". The negated comparison also turns away NaN, which
        // "seconds <= 0" would let through.
        if (*end || !(seconds > 0)) return usage(err);
    } else if (args.size() != 3) {
        return usage(err);
    }
    std::string bytes;
    auto game = load("bench", args[2], &bytes, err);
    if (!game) return 2;

    size_t sink = 0;  // keeps the optimiser from dropping the work
    // load has already decoded these same bytes, so the result is dereferenced without a check.
    double decodeUs = timePerRun(seconds, [&] { sink += NrbfReader::decode(bytes).game->GameCount; });
    std::string buffer;
    double encodeUs = timePerRun(seconds, [&] {
        // Reusing one buffer keeps repeated allocation out of the encode time.
        NrbfWriter::encodeInto(buffer, *game);
        sink += buffer.size();
    });
    char line[128];
    std::snprintf(line, sizeof line, "{\"decode_us\": %.3f, \"encode_us\": %.3f}", decodeUs, encodeUs);
    out << line << "\n";
    return sink == 0 ? 1 : 0;
}

}  // namespace

int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Must come before args[1] is read.
    if (args.size() < 2) return usage(err);
    const std::string& cmd = args[1];
    if (cmd == "dump") return dump(args, out, err);
    if (cmd == "build") return build(args, out, err);
    if (cmd == "bench") return bench(args, out, err);
    return usage(err);
}

}  // namespace dashlight
