// Decode and encode of save files with a starchart of 300 and of 10,000 entries.
//   bench_save                              the benchmarks
//   bench_save --write-starchart N FILE     writes the N-entry file they use, for other readers
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "game/persistence/nrbf_reader.h"
#include "game/persistence/nrbf_writer.h"

namespace {

using namespace dashlight;

// The files are written under the library name of the platform's own types, so that its
// serializer can be timed on exactly the bytes timed here.
constexpr std::string_view kLibrary = "SaveFixtureTypes, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A plausible late-game record: mostly named stars, some dark-area enemies, a few repeated names.
SaveGame starchart(int entries) {
    SaveGame g;
    g.Score = 98765.5f;
    g.HighScore = 4321.25f;
    g.SkillPointsTotal = 40;
    g.SkillPointsCurrent = 3;
    g.UnlockedUpgrades = std::vector<bool>{true, true, false, true, false, true, true, false, true};
    g.SaveTime = SaveDateTime{639090977660000000, SaveDateTime::Local};
    g.GameCount = 512;
    auto& d = g.StarchartSaveData.emplace();
    d.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        StarchartObjectData e;
        e.x = static_cast<float>(i % 211) * 1.75f - 150.0f;
        e.y = static_cast<float>(i % 173) * -2.5f + 120.0f;
        e.ObjectType = static_cast<StarchartObject>(i % 4);
        if (e.ObjectType == StarchartObject::Stalker) e.Name = "Big Stalker";
        else if (e.ObjectType == StarchartObject::Filler) e.Name = "Big Filler";
        else if (i % 7 != 0) e.Name = "Star " + std::to_string(i);
        d.push_back(std::move(e));
    }
    return g;
}

void BM_Decode(benchmark::State& state) {
    std::string bytes = NrbfWriter::encode(starchart(static_cast<int>(state.range(0))), kLibrary);
    for (auto _ : state) {
        SaveDecodeResult r = NrbfReader::decode(bytes);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Encode(benchmark::State& state) {
    SaveGame g = starchart(static_cast<int>(state.range(0)));
    std::string out;
    for (auto _ : state) {
        NrbfWriter::encodeInto(out, g, kLibrary);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

}  // namespace

BENCHMARK(BM_Decode)->Arg(300)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode)->Arg(300)->Arg(10000)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-starchart") == 0) {
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << NrbfWriter::encode(starchart(std::atoi(argv[2])), kLibrary);
        return out.good() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
