// Every advertisement request ends in an event delivered from the pump, a silent network included;
// the rewarded advertisement shows only once loaded; each build asks for its own units.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/services/advertising.h"
#include "game/services/service_config.h"
#include "game/services/test_ad_overlay.h"
#include "services_fixture.h"

using namespace dashlight;

namespace {

// Both the UI system and centreOf lay out against this one size, so a computed centre and a
// simulated tap share the same coordinates.
constexpr engine::Vec2 kWindow{720, 1280};

// Searches the whole subtree, and a label counts only if its entire text is equal, not if it
// merely contains the words.
bool hasText(engine::GameObject& root, const std::string& text) {
    for (auto* t : root.getComponentsInChildren<engine::Text>())
        if (t->text == text) return true;
    return false;
}

// The middle of a widget of the overlay, in window units, after a layout.
engine::Vec2 centreOf(engine::GameObject& root, const char* name) {
    // Forces a layout now, because screenRect is read straight afterwards and these tests need not
    // have run a world frame since the overlay appeared.
    root.getComponent<engine::Canvas>()->layout(kWindow);
    engine::GameObject* o = root.transform().find(name);
    EXPECT_NE(o, nullptr) << name;
    // EXPECT_NE lets the function go on after a failure, so a missing widget yields a point
    // outside the window, not a null dereference.
    if (!o) return {-1, -1};
    const engine::Rect& r = engine::UIRect::of(*o).screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Sends press and release straight to the UI system without a world frame or an ad pump in
// between, so the caller can check what happened before the next pump.
void tap(engine::UISystem& ui, engine::Vec2 at) {
    ui.handlePointer(at, true, true, false, false);
    ui.handlePointer(at, false, false, true, false);
}

// The time is the fixture's simulated clock at delivery, so subtracting the request time gives the
// delay in seconds.
struct Event {
    std::string name;
    double at;
};

class Ads : public dashlight::testing::ServicesTest {
protected:
    LocalAdvertising ads;
    double now = 100.0;  // the real clock need not start at zero
    std::vector<Event> events;

    void SetUp() override {
        ServicesTest::SetUp();
        ads.setFlavour(&context.flavour());
        context.set<Advertising>(&ads);
    }
    // Builds a handler and records nothing itself. The name is copied into the closure, while the
    // clock is read through the fixture when the handler fires.
    auto note(const std::string& name) {
        return [this, name] { events.push_back({name, now}); };
    }
    // Stores "name: message" in one string; names() cuts at the first colon, so order checks
    // ignore the wording of the message.
    auto noteMessage(const std::string& name) {
        return [this, name](const std::string& m) { events.push_back({name + ": " + m, now}); };
    }
    // Runs frames of 1/10 s of real time.
    void run(double seconds) {
        // Each pump sees the time before the step is added, and events are stamped with that time.
        // The small margin absorbs rounding in the repeated additions, so run(0.1) pumps exactly
        // once and run(1) ten times.
        for (double end = now + seconds; now < end - 1e-9; now += 0.1) ads.pump(now);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.name.substr(0, e.name.find(':')));
        return out;
    }

    // What the game manager does at game over: show as soon as it has loaded, drop it on the rest.
    std::shared_ptr<InterstitialAd> gameOverInterstitial() {
        auto ad = ads.createInterstitial("unit-i");
        // The handler captures a plain pointer because a captured shared_ptr would make the
        // advertisement own itself, and a caller's reset() could then never free it.
        InterstitialAd* raw = ad.get();
        ad->OnAdLoaded += [this, raw] {
            // Recorded before show() is called, so "loaded" comes ahead of whatever showing leads
            // to.
            note("loaded")();
            raw->show();
        };
        ad->OnAdFailedToLoad += noteMessage("failedToLoad");
        ad->OnAdOpening += note("opening");
        ad->OnAdFailedToShow += noteMessage("failedToShow");
        ad->OnAdClosed += note("closed");
        ad->OnAdLeavingApplication += note("leaving");
        ad->load(AdRequest{});
        // The caller has to keep this pointer: once the last owner drops it, the pending request
        // reports nothing more.
        return ad;
    }
};

}  // namespace

TEST_F(Ads, EveryInterstitialOutcomeEndsInAnEvent) {
    // The limits are measured from the request to the last event. FailToLoad and Silent end in the
    // same event, so only the time tells them apart: at most 0.7 s for the first, between 5.0 and
    // 5.2 s for the second.
    struct Case {
        AdOutcome outcome;
        std::vector<std::string> events;
        double endsBy;  // seconds after the request
    } cases[] = {
        {AdOutcome::Show, {"loaded", "opening", "closed"}, 0.5 + 3.5},
        {AdOutcome::FailToLoad, {"failedToLoad"}, 0.7},
        {AdOutcome::FailToShow, {"loaded", "failedToShow"}, 0.8},
        {AdOutcome::Silent, {"failedToLoad"}, 5.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adOutcomeName(c.outcome));
        events.clear();
        ads.setOutcome(c.outcome);
        double start = now;
        auto ad = gameOverInterstitial();
        EXPECT_TRUE(events.empty()) << "nothing is delivered from inside load()";
        // Runs well past the longest limit, 5.2 s, so a surplus late event would also break the
        // comparison of names.
        run(10);
        EXPECT_EQ(names(), c.events);
        ASSERT_FALSE(events.empty());
        EXPECT_LE(events.back().at - start, c.endsBy);
        if (c.outcome == AdOutcome::Silent) {
            EXPECT_GE(events.back().at - start, 5.0 - 1e-9);
        }
    }
    // All four cases ran on the same service object, so its count covers the whole loop, and only
    // the silent case may have added to it.
    EXPECT_EQ(ads.counts().timedOut, 1);
}

TEST_F(Ads, TheTimeOutIsConfigurable) {
    ads.setOutcome(AdOutcome::Silent);
    ads.setRequestTimeout(1.5);
    double start = now;
    auto ad = gameOverInterstitial();
    run(3);
    ASSERT_EQ(names(), std::vector<std::string>{"failedToLoad"});
    // The time-out is noticed at a pump, and pumps are 0.1 s apart, so delivery may trail the
    // limit by one step plus rounding.
    EXPECT_NEAR(events[0].at - start, 1.5, 0.11);
}

TEST_F(Ads, AHandlerMayDestroyItsAdvertisementAndNothingFollows) {
    auto ad = ads.createInterstitial("unit-i");
    InterstitialAd* raw = ad.get();
    // Shows and destroys the advertisement while its own event is still being delivered. The
    // service must survive that and must drop the opening and the close that show() would
    // otherwise lead to.
    ad->OnAdLoaded += [&] {
        events.push_back({"loaded", now});
        raw->show();
        raw->destroy();
    };
    ad->OnAdOpening += note("opening");
    ad->OnAdClosed += note("closed");
    ad->load(AdRequest{});
    run(6);
    EXPECT_EQ(names(), std::vector<std::string>{"loaded"});
    EXPECT_FALSE(ads.showing());

    // An advertisement its owner let go of hears nothing either.
    events.clear();
    ad = gameOverInterstitial();
    // No pump has run since load(), so the last owner goes away while the request is still
    // pending.
    ad.reset();
    run(6);
    EXPECT_TRUE(events.empty());
}

TEST_F(Ads, TheOverlayIsLabelledAndItsButtonsEndTheInterstitial) {
    engine::World world;
    // With a world attached the advertisement becomes a real overlay that waits for a tap. Without
    // one, as in the tests above, it closes by itself within a few seconds.
    ads.setWorld(&world);
    engine::UISystem& ui = engine::UISystem::ensure(world);
    ui.setWindowSize(kWindow);
    // A game button under the overlay must not hear taps meant for the advertisement.
    int gameButtonPresses = 0;
    engine::GameObject* hud = world.createObject("Hud");
    hud->addComponent<engine::Canvas>();
    engine::GameObject* big = world.createObject("Big", hud);
    // Covers the whole canvas, so a tap on any overlay button also lies over this game button and
    // would be counted if it got through.
    engine::UIRect::of(*big).stretch();
    big->addComponent<engine::Image>();
    big->addComponent<engine::Button>()->onClick.addListener([&] { ++gameButtonPresses; });

    auto ad = gameOverInterstitial();
    run(1);
    ASSERT_TRUE(ads.showing());
    ASSERT_NE(ads.overlay(), nullptr);
    engine::GameObject* screen = ads.overlay()->root();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->keptAcrossLoads()) << "the game moves on while the advertisement is up";
    EXPECT_TRUE(hasText(*screen, TestAdOverlay::Label));
    run(10);
    EXPECT_TRUE(ads.showing()) << "in a window the user closes it";

    tap(ui, centreOf(*screen, "Close"));
    EXPECT_EQ(names().back(), "opening") << "the close arrives from the pump";
    // One pump is enough to deliver the close that the tap asked for.
    run(0.1);
    EXPECT_EQ(names(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(gameButtonPresses, 0);
    // The object itself is looked up after a world frame, which checks that the overlay has left
    // the world and not just that the service reports it closed.
    world.frame(0.1);
    EXPECT_EQ(world.find("TestAdvertisement"), nullptr);

    events.clear();
    ad = gameOverInterstitial();
    run(1);
    // The second advertisement has its own overlay, so the root is fetched again; the earlier
    // screen pointer refers to an object that is gone.
    ASSERT_NE(ads.overlay()->root(), nullptr);
    tap(ui, centreOf(*ads.overlay()->root(), "Visit"));
    run(0.1);
    EXPECT_EQ(names(), (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
    EXPECT_EQ(gameButtonPresses, 0);
    // The world is local to this test while the service belongs to the fixture and outlives it, so
    // the service must let go of the world first.
    ads.setWorld(nullptr);
}

TEST_F(Ads, HeadlessRunsCloseTheOverlayThemselves) {
    engine::World world;
    ads.setWorld(&world);
    ads.setAutoClose(2.0);
    auto ad = gameOverInterstitial();
    run(1);
    ASSERT_TRUE(ads.showing());
    // The overlay opened within the first second, so its two seconds are up at the latest 3 s
    // after the request, and this runs to 3.5 s.
    run(2.5);
    EXPECT_EQ(names(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ads.showing());
    ads.setWorld(nullptr);
}

TEST_F(Ads, RewardedShowsOnlyOnceLoaded) {
    bool rewardFlag = false;
    auto ad = ads.createRewarded("unit-r");
    ad->OnAdLoaded += note("loaded");
    ad->OnAdFailedToLoad += noteMessage("failedToLoad");
    ad->OnAdOpening += note("opening");
    ad->OnAdFailedToShow += noteMessage("failedToShow");
    ad->OnUserEarnedReward += [&](const AdReward&) {
        rewardFlag = true;
        events.push_back({"reward", now});
    };
    ad->OnAdClosed += note("closed");
    // The double-down button.
    auto press = [&] {
        if (ad->isLoaded()) ad->show();
    };

    ad->load(AdRequest{});
    press();
    run(0.3);
    EXPECT_TRUE(events.empty()) << "a press before the advertisement loaded does nothing";
    EXPECT_FALSE(ad->isLoaded());
    // Brings the total to 0.8 s after the request; at 0.3 s the advertisement was still loading.
    run(0.5);
    ASSERT_TRUE(ad->isLoaded());
    press();
    run(10);
    // The reward has to arrive before the close, so a game that reacts to the close already finds
    // the flag set.
    EXPECT_EQ(names(), (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    EXPECT_TRUE(rewardFlag);
    EXPECT_FALSE(ad->isLoaded());
    events.clear();
    press();
    run(1);
    EXPECT_TRUE(events.empty()) << "shown once per visit";
}

TEST_F(Ads, RewardedFailuresGrantNoReward) {
    for (AdOutcome outcome : {AdOutcome::FailToLoad, AdOutcome::Silent, AdOutcome::FailToShow}) {
        SCOPED_TRACE(adOutcomeName(outcome));
        events.clear();
        ads.setOutcome(outcome);
        auto ad = ads.createRewarded("unit-r");
        ad->OnAdLoaded += note("loaded");
        ad->OnAdFailedToLoad += noteMessage("failedToLoad");
        ad->OnAdFailedToShow += noteMessage("failedToShow");
        ad->OnUserEarnedReward += [&](const AdReward&) { events.push_back({"reward", now}); };
        ad->load(AdRequest{});
        // Presses as soon as showing is possible, over 10 s of simulated time, which is longer
        // than the five-second time-out of the silent case. A reward would appear as an extra name
        // in the list.
        for (int i = 0; i < 100; ++i) {
            if (ad->isLoaded()) ad->show();
            run(0.1);
        }
        std::vector<std::string> expected =
            outcome == AdOutcome::FailToShow ? std::vector<std::string>{"loaded", "failedToShow"}
                                             : std::vector<std::string>{"failedToLoad"};
        EXPECT_EQ(names(), expected);
        // noteMessage puts ": " before the message, so an entry ending in it means that the
        // message was empty.
        EXPECT_FALSE(events.back().name.ends_with(": ")) << "a failure says why";
    }
}

TEST_F(Ads, InitialisationCompletesFromThePump) {
    bool done = false;
    ads.initialize([&] { done = true; });
    // The callback must not run inside initialize(); a caller can finish its own setup before it
    // hears back.
    EXPECT_FALSE(done);
    ads.pump(now);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ads.initialized());
}

TEST_F(Ads, EachBuildAsksForItsOwnUnits) {
    std::vector<std::string> errors;
    ASSERT_TRUE(ServiceConfig::of(context).load(
        std::filesystem::path(DASHLIGHT_SOURCE_DIR) / "assets/config/services.json", errors))
        << (errors.empty() ? "" : errors[0]);
    // A reference into the loaded configuration. Switching the flavour below changes which of its
    // units is chosen, not the configuration itself.
    const AdUnits& u = ServiceConfig::of(context).adUnits;
    context.flavour().setRelease(false);
    EXPECT_EQ(Advertising::interstitialUnit(context), u.testInterstitial);
    EXPECT_EQ(Advertising::rewardedUnit(context), u.testRewarded);
    context.flavour().setRelease(true);
    EXPECT_EQ(Advertising::interstitialUnit(context), u.productionInterstitial);
    EXPECT_EQ(Advertising::rewardedUnit(context), u.productionRewarded);
    // If both builds shared a unit, the comparisons above would pass even when the wrong one was
    // picked.
    EXPECT_NE(u.testInterstitial, u.productionInterstitial);
    EXPECT_NE(u.testRewarded, u.productionRewarded);

    // An advertisement without a unit fails instead of waiting.
    auto ad = ads.createInterstitial("");
    ad->OnAdFailedToLoad += noteMessage("failedToLoad");
    ad->load(AdRequest{});
    // A single pump delivers the failure, so it cannot come from the request time-out.
    run(0.1);
    EXPECT_EQ(names(), std::vector<std::string>{"failedToLoad"});
}

TEST_F(Ads, ABadServiceFileIsRejectedWithItsPath) {
    // Each path names the place at fault. In the third case test and production share the
    // interstitial "a", so neither entry is wrong alone and the error points at their common
    // parent.
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"advertising": {"test": {"interstitial": "a", "rewarded": "b"}}})", "/advertising/production"},
        {R"({"advertising": {"test": {"interstitial": "a", "rewarded": ""},
                             "production": {"interstitial": "c", "rewarded": "d"}}})",
         "/advertising/test/rewarded"},
        {R"({"advertising": {"test": {"interstitial": "a", "rewarded": "b"},
                             "production": {"interstitial": "a", "rewarded": "d"}}})",
         "/advertising"},
        {R"({"advertising": {"test": {"interstitial": "a", "rewarded": "b"},
                             "production": {"interstitial": "c", "rewarded": "d"}, "requestTimeoutSeconds": 0}})",
         "/advertising/requestTimeoutSeconds"},
    };
    // A copy, not a reference, because load() works on the same object and a reference would only
    // compare it with itself.
    ServiceConfig before = ServiceConfig::of(context);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::path f = dataDir() / "services.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load() reads it.
        std::ofstream(f) << c.text;
        std::vector<std::string> errors;
        EXPECT_FALSE(ServiceConfig::of(context).load(f, errors));
        ASSERT_EQ(errors.size(), 1u);
        // The separators on both sides pin down the whole path: "/advertising" does not match an
        // error about "/advertising/production".
        EXPECT_NE(errors[0].find(std::string(": ") + c.path + ": "), std::string::npos) << errors[0];
        EXPECT_EQ(ServiceConfig::of(context).adUnits.testInterstitial, before.adUnits.testInterstitial)
            << "a rejected file changes nothing";
    }
}

TEST(AdOutcomeNames, RoundTripTheCommandLineWords) {
    for (const char* word : {"show", "fail", "silent", "fail-show"}) {
        auto o = parseAdOutcome(word);
        ASSERT_TRUE(o.has_value()) << word;
        // Both sides are C strings, so their characters are compared, not their addresses.
        EXPECT_STREQ(adOutcomeName(*o), word);
    }
    EXPECT_FALSE(parseAdOutcome("maybe").has_value());
}
