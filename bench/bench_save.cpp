// Decode and encode of save files with a starchart of 300 and of 10,000 entries.
#include <benchmark/benchmark.h>

#include <string>

#include "game/persistence/nrbf_reader.h"
#include "game/persistence/nrbf_writer.h"

namespace {

using namespace dashlight;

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
    std::string bytes = NrbfWriter::encode(starchart(static_cast<int>(state.range(0))));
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
        NrbfWriter::encodeInto(out, g);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

}  // namespace

BENCHMARK(BM_Decode)->Arg(300)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode)->Arg(300)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
