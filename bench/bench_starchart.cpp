// The chart backdrop is shaded on the CPU whenever the camera moves: one pass over the image per
// frame of a drag, with every star and filler of the chart read per pixel.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite_library.h"
#include "game/menu/starchart_material.h"

static void BM_ChartBackdropPass(benchmark::State& state) {
    dashlight::StarchartMaterial chart;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Vec4> points;
    std::vector<float> stars;
    for (int i = 0; i < n; ++i) {
        points.push_back(
            {static_cast<float>((i * 37) % 60 - 30), static_cast<float>((i * 53) % 40 - 20), 0, 0});
        stars.push_back(i % 4 ? 1.0f : 0.0f);
    }
    chart.material().setVectorArray("_Points", points);
    chart.material().setFloatArray("_IsStar", stars);
    chart.material().setInt("_PointCount", n);
    engine::SpriteLibrary sprites;
    engine::RenderTarget target(sprites, 192, 108);
    const engine::Rect view{-30, -20, 60, 40};
    for (auto _ : state) {
        const dashlight::StarchartMaterial::Pass pass = chart.Prepare(false);
        target.blit(chart.material(), [&](engine::Vec2 uv, const engine::Material&) {
            return pass.shade({view.x + uv.x * view.w, view.y + uv.y * view.h});
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 192 * 108);
}
BENCHMARK(BM_ChartBackdropPass)->Arg(8)->Arg(64)->Arg(256);

BENCHMARK_MAIN();
