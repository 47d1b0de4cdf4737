// Destroy and touchController count scaled game time from their first frame.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/destroy.h"
#include "game/player/touch_controller.h"

using namespace engine;

TEST(DestroyAfterFiveSeconds, GoesOnTheFirstFrameAfterFiveSecondsAndNeverWhilePaused) {
    World world;
    Ref<GameObject> timed = world.createObject("timed");
    timed->addComponent<dashlight::Destroy>();
    Ref<GameObject> paused;
    int frames = 0;
    while (timed && frames < 400) {
        world.frame(1.0 / 60);
        ++frames;
    }
    // The first frame starts it and counts; 5 s at 60 frames per second run out at frame 300 (where
    // the float sum of the frame times lands decides between 300 and 301), never before.
    EXPECT_GE(frames, 300);
    EXPECT_LE(frames, 301);

    World still;
    still.time().timeScale = 0;
    paused = still.createObject("paused");
    paused->addComponent<dashlight::Destroy>();
    for (int i = 0; i < 600; ++i) still.frame(1.0 / 60);
    EXPECT_TRUE(paused);
}

TEST(TouchControllerReveal, ShowsTheSpriteOnceTheTimeHasPassed) {
    for (float activate : {2.0f, 0.0f}) {
        World world;
        GameObject* o = world.createObject("hint");
        auto* sprite = o->addComponent<SpriteRenderer>();
        auto* tc = o->addComponent<dashlight::touchController>();
        tc->activateTime = activate;
        int shownAt = -1;
        for (int f = 1; f <= 200 && shownAt < 0; ++f) {
            world.frame(1.0 / 60);
            if (sprite->enabled()) shownAt = f;
        }
        if (activate == 0)
            EXPECT_EQ(shownAt, 1);
        else
            EXPECT_EQ(shownAt, 121);  // the first frame after 2 s
    }
}
