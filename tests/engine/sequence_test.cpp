// Step sequences: the four waits, time scale 0, nesting, and ending with the owner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
// The log tells how far a sequence got: a body adds one entry as it starts and one after each
// wait, so a new entry means that wait has ended.
struct Host : Component {
    std::vector<std::string> log;
    Sequence waits() {
        log.push_back("begin");
        co_await waitSeconds(0.5);
        log.push_back("scaled");
        co_await waitRealSeconds(0.5);
        log.push_back("real");
        co_await nextFrame();
        log.push_back("next");
        co_await endOfFrame();
        log.push_back("eof");
    }
    Sequence child() {
        log.push_back("child-begin");
        co_await nextFrame();
        log.push_back("child-end");
    }
    Sequence parent() {
        log.push_back("parent-begin");
        // The parent stays suspended until child() has run off its end, so "child-end" always
        // comes before "parent-end".
        co_await child();
        log.push_back("parent-end");
    }
    Sequence forever() {
        for (;;) {
            log.push_back("tick");
            co_await nextFrame();
        }
    }
};
}  // namespace

TEST(Sequences, RunAtOnceToTheFirstWaitThenResumeWhenDue) {
    World world;
    Host* h = world.createObject("h")->addComponent<Host>();
    h->startSequence(h->waits());
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    for (int i = 0; i < 29; ++i) world.frame(1.0 / 60);  // 0.483 s
    EXPECT_EQ(h->log.size(), 1u);
    // Two frames, not one: thirty steps of 1/60 may add up to a hair under 0.5, and the second
    // step covers that. The real-time wait that then begins needs another 0.5 s, so the log still
    // stops at two entries.
    world.frame(1.0 / 60);
    world.frame(1.0 / 60);
    ASSERT_EQ(h->log.size(), 2u);
    // Real time keeps going under a time scale of 0.
    world.time().timeScale = 0;
    // About 30 frames end the real wait, and 32 leave room for rounding. The loop must stop as
    // soon as "real" appears, because one more frame would log "next" and "eof" and hide it from
    // the check below.
    for (int i = 0; i < 32 && h->log.size() < 3; ++i) world.frame(1.0 / 60);
    EXPECT_EQ(h->log.back(), "real");
    world.frame(1.0 / 60);
    EXPECT_EQ(h->log.back(), "eof");  // next frame, and the end of that same frame
    EXPECT_EQ(world.runningSequences(), 0u);
}

TEST(Sequences, ScaledWaitsFreezeUnderTimeScaleZero) {
    World world;
    Host* h = world.createObject("h")->addComponent<Host>();
    world.time().timeScale = 0;
    h->startSequence(h->waits());
    // These are 10 seconds of real time, twenty times the first wait, so a wait that counted real
    // time would show up.
    for (int i = 0; i < 600; ++i) world.frame(1.0 / 60);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
}

TEST(Sequences, AwaitingASequenceRunsItFirst) {
    World world;
    Host* h = world.createObject("h")->addComponent<Host>();
    h->startSequence(h->parent());
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    // One frame is enough for both entries: the end of the child's wait lets the child finish, and
    // the parent goes on in that same frame.
    world.frame(0.016);
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST(Sequences, EndWhenTheOwnerIsDeactivatedOrDestroyedButNotWhenDisabled) {
    World world;
    Host* h = world.createObject("h")->addComponent<Host>();
    h->startSequence(h->forever());
    world.frame(0.016);
    h->setEnabled(false);
    world.frame(0.016);
    // The three ticks are the one at the start, one from the enabled frame and one from the
    // disabled frame.
    EXPECT_EQ(h->log.size(), 3u);  // a disabled component's sequence goes on
    h->setEnabled(true);
    h->gameObject().setActive(false);
    world.frame(0.016);
    EXPECT_EQ(h->log.size(), 3u);
    h->gameObject().setActive(true);
    world.frame(0.016);
    EXPECT_EQ(h->log.size(), 3u);  // not resumed by reactivation
    EXPECT_EQ(world.runningSequences(), 0u);

    h->startSequence(h->forever());
    EXPECT_EQ(world.runningSequences(), 1u);
    // The object goes by the end of the next frame at the latest, so the count is read after one
    // has run.
    world.destroy(&h->gameObject());
    world.frame(0.016);
    EXPECT_EQ(world.runningSequences(), 0u);
}

TEST(Sequences, ASequenceThatDeactivatesItsOwnObjectStopsSafely) {
    struct SelfStop : Component {
        int after = 0;
        Sequence run() {
            co_await nextFrame();
            gameObject().setActive(false);
            ++after;  // the frame is still alive until it suspends
            co_await nextFrame();
            ++after;
        }
    };
    World world;
    auto* s = world.createObject("s")->addComponent<SelfStop>();
    s->startSequence(s->run());
    world.frame(0.016);
    world.frame(0.016);
    // The second frame would make this 2 if the sequence had outlived the deactivation.
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(world.runningSequences(), 0u);
}
