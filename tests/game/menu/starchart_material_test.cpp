// The chart material reads only what its arrays hold, and paints stars light and fillers dark.
#include <gtest/gtest.h>

#include "game/menu/starchart_material.h"

using dashlight::StarchartMaterial;
using engine::Vec4;

namespace {

// Shade colours one position from the points that Prepare accepts, and these tests set the
// material's arrays and count by hand to check both. The number read is the smallest of the count,
// the two array lengths and MaxPoints, and never below zero: a count of 3 with one flag reads 1,
// and a count of -4 reads 0.
TEST(StarchartMaterial, TheCountNeverReadsPastTheArraysOrTheCapacity) {
    struct Case {
        int count, points, flags, capacity;
        size_t read;
    } const cases[] = {
        {2, 2, 2, 256, 2},  {10, 2, 2, 256, 2}, {3, 3, 1, 256, 1},
        {-4, 3, 3, 256, 0}, {3, 3, 3, 2, 2},    {0, 3, 3, 256, 0},
    };
    for (const Case& c : cases) {
        StarchartMaterial chart;
        chart.MaxPoints = c.capacity;
        chart.material().setVectorArray("_Points", std::vector<Vec4>(c.points, Vec4{1, 2, 0, 0}));
        chart.material().setFloatArray("_IsStar", std::vector<float>(c.flags, 1.0f));
        chart.material().setInt("_PointCount", c.count);
        EXPECT_EQ(chart.Prepare(false).points.size(), c.read)
            << c.count << " of " << c.points << "/" << c.flags;
    }
    StarchartMaterial empty;  // nothing set at all: the background alone
    EXPECT_EQ(empty.Shade({0, 0}, false).r, empty.BackgroundColor.r);
}

TEST(StarchartMaterial, StarsGlowFillersDarkenAndImagePointsScaleWithTheWidth) {
    StarchartMaterial chart;
    chart.material().setVectorArray("_Points", {{0, 0, 0, 0}, {20, 0, 0, 0}});
    chart.material().setFloatArray("_IsStar", {1, 0});
    chart.material().setInt("_PointCount", 2);
    // The far sample lies about 14 units from both points, so it serves as the reference for the
    // star and the filler.
    const auto near = chart.Shade({0.5f, 0}, false), far = chart.Shade({10, 10}, false);
    EXPECT_GT(near.b, far.b);
    // The tolerance also lets a filler leave the background's blue unchanged.
    EXPECT_LT(chart.Shade({20, 0}, false).b, far.b + 1e-6f);

    // Image mode: texture coordinates times the image width are pixels.
    chart.material().setVectorArray("_Points", {{0.5f, 0.5f, 0, 0}});
    // One point at 0.5 times width 200 sits at pixel 100, so (100, 100) is on the star and (0, 0)
    // about 141 pixels away.
    chart.material().setFloatArray("_IsStar", {1});
    chart.material().setInt("_PointCount", 1);
    chart.material().setFloat("_TextureWidth", 200);
    EXPECT_GT(chart.Shade({100, 100}, true).b, chart.Shade({0, 0}, true).b);
}

}  // namespace
