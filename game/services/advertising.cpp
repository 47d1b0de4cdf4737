/*
 * Implements the advertising platform with a local backend that simulates loading, showing and
 * closing. Calls on an advertisement only raise flags or change its state; pump takes the current
 * time, walks the live advertisements and lets step move each one on and fire its events. Callers
 * own the advertisements while the platform keeps weak references, so dropping one ends it. The
 * overlay's buttons feed back through the same flags, which step reads on its next visit. Nothing
 * progresses unless pump is called with a time that moves forward.
 */
#include "game/services/advertising.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/platform/build_flavour.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_system.h"
#include "game/services/service_config.h"
#include "game/services/test_ad_overlay.h"

namespace dashlight {

// A platform already in the slot is returned untouched. One made here keeps pointers to the
// context's config and flavour, so both must outlive it.
Advertising& Advertising::of(engine::Context& context) {
    if (Advertising* ads = context.get<Advertising>()) return *ads;
    LocalAdvertising& local = context.emplace<Advertising, LocalAdvertising>();
    local.setConfig(&ServiceConfig::of(context));
    local.setFlavour(&context.flavour());
    return local;
}

std::string Advertising::interstitialUnit(engine::Context& context) {
    const AdUnits& u = ServiceConfig::of(context).adUnits;
    return context.flavour().isRelease() ? u.productionInterstitial : u.testInterstitial;
}

std::string Advertising::rewardedUnit(engine::Context& context) {
    const AdUnits& u = ServiceConfig::of(context).adUnits;
    return context.flavour().isRelease() ? u.productionRewarded : u.testRewarded;
}

// Matches whole words in exact case; anything else gives nullopt, so the caller decides on a
// fallback. Keep the words in step with adOutcomeName.
std::optional<AdOutcome> parseAdOutcome(std::string_view text) {
    if (text == "show") return AdOutcome::Show;
    if (text == "fail") return AdOutcome::FailToLoad;
    if (text == "silent") return AdOutcome::Silent;
    if (text == "fail-show") return AdOutcome::FailToShow;
    return std::nullopt;
}

const char* adOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Show: return "show";
        case AdOutcome::FailToLoad: return "fail";
        case AdOutcome::Silent: return "silent";
        case AdOutcome::FailToShow: return "fail-show";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
// Local backend

// The state of one advertisement. It knows nothing of the platform (which may go before the ads a
// caller still holds): load() and show() only set flags, and the platform's pump moves it on.
struct LocalAdvertising::Ad {
    // The normal path is Idle, Loading, Loaded, Showing, Finished. A failed load returns to Idle
    // and may be tried again, but Finished accepts no new load, so one object is shown at most
    // once. Destroyed can follow any state and is final.
    enum class State { Idle, Loading, Loaded, Showing, Finished, Destroyed };

    virtual ~Ad() = default;
    virtual void fireLoaded() = 0;
    virtual void fireFailedToLoad(const std::string& message) = 0;
    virtual void fireOpening() = 0;
    virtual void fireFailedToShow(const std::string& message) = 0;
    virtual void fireReward() = 0;
    virtual void fireClosed() = 0;
    virtual void fireLeaving() = 0;

    void requestLoad() {
        if (state == State::Idle) {
            state = State::Loading;
            // Clears the start time of an earlier failed attempt; otherwise a retry would inherit
            // its elapsed time and could time out at once.
            loadStart.reset();
        } else {
            engine::logWarning("Advertisement " + unit + ": load ignored, the advertisement is " + stateName());
        }
    }
    void requestShow() {
        // Accepted even before loading is done: step then answers with a failed-to-show event
        // instead of leaving the caller without a reply.
        if (state != State::Destroyed) showPending = true;
    }
    void markDestroyed() {
        state = State::Destroyed;
        showPending = false;
    }
    const char* stateName() const {
        switch (state) {
            case State::Idle: return "idle";
            case State::Loading: return "loading";
            case State::Loaded: return "loaded";
            case State::Showing: return "on screen";
            case State::Finished: return "already shown";
            case State::Destroyed: return "destroyed";
        }
        return "?";
    }

    std::string unit;
    bool rewarded = false;
    State state = State::Idle;
    AdOutcome outcome = AdOutcome::Show;
    std::optional<double> loadStart;  // set by the first pump after load()
    double shownAt = 0;
    bool rewardGiven = false;
    bool showPending = false;
    bool closeRequested = false;
    bool leaveRequested = false;
};

namespace {

// Joins the interface callers see with the state the platform drives; the fire methods pass step's
// decisions on to the public events.
class LocalInterstitial final : public InterstitialAd, public LocalAdvertising::Ad {
public:
    explicit LocalInterstitial(std::string unitId) { unit = std::move(unitId); }
    void load(const AdRequest&) override { requestLoad(); }
    bool isLoaded() const override { return state == State::Loaded; }
    void show() override { requestShow(); }
    void destroy() override { markDestroyed(); }
    const std::string& unitId() const override { return unit; }

    void fireLoaded() override { OnAdLoaded.emit(); }
    void fireFailedToLoad(const std::string& m) override { OnAdFailedToLoad.emit(m); }
    void fireOpening() override { OnAdOpening.emit(); }
    void fireFailedToShow(const std::string& m) override { OnAdFailedToShow.emit(m); }
    void fireReward() override {}
    void fireClosed() override { OnAdClosed.emit(); }
    void fireLeaving() override { OnAdLeavingApplication.emit(); }
};

class LocalRewarded final : public RewardedAd, public LocalAdvertising::Ad {
public:
    explicit LocalRewarded(std::string unitId) {
        unit = std::move(unitId);
        rewarded = true;
    }
    void load(const AdRequest&) override { requestLoad(); }
    bool isLoaded() const override { return state == State::Loaded; }
    void show() override { requestShow(); }
    void destroy() override { markDestroyed(); }
    const std::string& unitId() const override { return unit; }

    void fireLoaded() override { OnAdLoaded.emit(); }
    void fireFailedToLoad(const std::string& m) override { OnAdFailedToLoad.emit(m); }
    void fireOpening() override { OnAdOpening.emit(); }
    void fireFailedToShow(const std::string& m) override { OnAdFailedToShow.emit(m); }
    void fireReward() override { OnUserEarnedReward.emit(AdReward{}); }
    void fireClosed() override { OnAdClosed.emit(); }
    void fireLeaving() override {}
};

}  // namespace

LocalAdvertising::LocalAdvertising() = default;
// Defined here, where TestAdOverlay is a complete type, because the unique_ptr member needs that
// to delete it.
LocalAdvertising::~LocalAdvertising() = default;

void LocalAdvertising::initialize(std::function<void()> done) {
    // An empty callback becomes a no-op, so the queue is still non-empty and the next pump marks
    // the platform initialized.
    initCallbacks_.push_back(done ? std::move(done) : [] {});
}

std::shared_ptr<InterstitialAd> LocalAdvertising::createInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<LocalInterstitial>(unitId);
    // The weak reference shares the returned pointer's control block, so it expires when the last
    // owner lets go.
    ads_.push_back(std::static_pointer_cast<Ad>(ad));
    return ad;
}

std::shared_ptr<RewardedAd> LocalAdvertising::createRewarded(const std::string& unitId) {
    auto ad = std::make_shared<LocalRewarded>(unitId);
    ads_.push_back(std::static_pointer_cast<Ad>(ad));
    return ad;
}

void LocalAdvertising::setWorld(engine::World* world) {
    // Closes the overlay while world_ still names the world it was opened in.
    if (world != world_) closeOverlay();
    world_ = world;
}

bool LocalAdvertising::showing() const {
    auto ad = showing_.lock();
    // showing_ is not cleared when an advertisement finishes, so a live pointer alone does not
    // mean it is on screen.
    return ad && ad->state == Ad::State::Showing;
}

void LocalAdvertising::closeShowing() {
    if (auto ad = showing_.lock(); ad && ad->state == Ad::State::Showing) ad->closeRequested = true;
}

void LocalAdvertising::leaveApplication() {
    if (auto ad = showing_.lock(); ad && ad->state == Ad::State::Showing) {
        // Both flags are set so that step fires the leaving event first and the closed event after
        // it.
        ad->leaveRequested = true;
        ad->closeRequested = true;
    }
}

void LocalAdvertising::pump(double now) {
    now_ = now;
    if (!initCallbacks_.empty()) {
        std::vector<std::function<void()>> due;
        // Swapping first lets a callback call initialize again without disturbing this loop; its
        // request waits for the next pump.
        due.swap(initCallbacks_);
        initialized_ = true;
        for (auto& f : due) f();
    }

    // Handlers may create or drop advertisements while we walk, so walk a snapshot.
    std::vector<std::shared_ptr<Ad>> live;
    live.reserve(ads_.size());
    // The snapshot holds strong references, so an advertisement survives its own handlers even if
    // they drop the owner's last pointer.
    for (auto& w : ads_)
        if (auto a = w.lock()) live.push_back(std::move(a));
    for (auto& ad : live) step(*ad, now);
    // Releases those references before the sweep; otherwise dropped advertisements would still
    // look alive below and keep their entries and overlay.
    live.clear();

    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) {
        auto a = w.lock();
        return !a || a->state == Ad::State::Destroyed;
    });
    // A shown advertisement that was destroyed or dropped takes its overlay with it.
    auto shown = showing_.lock();
    if (overlay_ && (!shown || shown->state != Ad::State::Showing)) closeOverlay();
    // The overlay follows the window (a turned phone, a resized window).
    if (overlay_ && overlay_->isOpen() && world_)
        overlay_->layout(engine::UISystem::windowSizeOf(*world_));
}

void LocalAdvertising::step(Ad& ad, double now) {
    using State = Ad::State;
    // Handlers may destroy the advertisement, so this is tested again after an event before
    // anything further is done with it.
    auto gone = [&] { return ad.state == State::Destroyed; };
    if (gone()) return;

    if (ad.state == State::Showing) {
        if (ad.leaveRequested) {
            ad.leaveRequested = false;
            ad.fireLeaving();
            if (gone()) return;
        }
        // The reward is tested before closing, so a late pump that passes both times still grants
        // it. With the defaults and no world, one shown at 10 s earns at 12 s and closes at 13 s;
        // a close request handled at 11 s ends it unrewarded.
        if (ad.rewarded && !ad.rewardGiven && now - ad.shownAt >= rewardAfter_) {
            ad.rewardGiven = true;
            counts_.rewards++;
            ad.fireReward();
            if (gone()) return;
        }
        bool selfClosing = autoClose_.has_value() || !world_;
        double after = autoClose_.value_or(autoCloseDefault_);
        if (ad.closeRequested || (selfClosing && now - ad.shownAt >= after)) {
            // The state changes before the event, so a closed handler already finds showing()
            // false.
            ad.state = State::Finished;
            closeOverlay();
            ad.fireClosed();
        }
        return;
    }

    // One step per frame: a show asked for by a handler in this pump waits for the next one.
    if (ad.showPending) {
        ad.showPending = false;
        // The state is left alone here, so a show asked for too early does not cancel a load in
        // progress.
        if (ad.state != State::Loaded) {
            counts_.failedToShow++;
            ad.fireFailedToShow(std::string("The advertisement is ") + ad.stateName() + ", not loaded.");
        } else if (ad.outcome == AdOutcome::FailToShow) {
            ad.state = State::Finished;
            counts_.failedToShow++;
            ad.fireFailedToShow("The test advertisement was set to fail to show.");
        } else if (showing()) {
            // This one stays Loaded and can be shown later, unlike the refusal above, which
            // finishes it.
            counts_.failedToShow++;
            ad.fireFailedToShow("Another advertisement is on screen.");
        } else {
            ad.state = State::Showing;
            ad.shownAt = now;
            // Drops any old close request so it cannot end this showing early.
            ad.closeRequested = false;
            counts_.shown++;
            openOverlay(ad);
            ad.fireOpening();
        }
        return;
    }

    if (ad.state != State::Loading) return;
    // The first pump starts the clock, since load() has no time to go by. It also fixes the
    // outcome, so a later setOutcome leaves this request as it is.
    if (!ad.loadStart) {
        ad.loadStart = now;
        ad.outcome = outcome_;
        counts_.requests++;
        if (config_ && flavour().isDevelopment() && !warnedProductionUnit_ &&
            (ad.unit == config_->adUnits.productionInterstitial ||
             ad.unit == config_->adUnits.productionRewarded)) {
            warnedProductionUnit_ = true;
            engine::logWarning("A development build asked for the production ad unit " + ad.unit + ".");
        }
    }
    auto fail = [&](const std::string& message) {
        // Back to Idle before the event, so the handler may call load() again straight away.
        ad.state = State::Idle;
        counts_.failedToLoad++;
        ad.fireFailedToLoad(message);
    };
    double elapsed = now - *ad.loadStart;
    if (ad.unit.empty()) {
        fail("No ad unit is configured.");
    } else if (offline_ && elapsed >= std::min(loadDelay_, timeout_)) {
        // The delay is capped by the time-out: 0.5 s and 5 s fail at 0.5 s, while a 6 s delay
        // fails at 5 s. Neither counts as timed out.
        fail("The advertising network could not be reached (no network connection).");
    } else if (ad.outcome != AdOutcome::Silent && elapsed >= loadDelay_ && loadDelay_ < timeout_) {
        // Reached only when the delay is shorter than the time-out. A 6 s delay against a 5 s
        // time-out falls through to the last branch, as a silent outcome does.
        if (ad.outcome == AdOutcome::FailToLoad) {
            fail("No test advertisement to show (outcome \"fail\").");
        } else {
            ad.state = State::Loaded;
            counts_.loaded++;
            ad.fireLoaded();
        }
    } else if (elapsed >= timeout_) {
        counts_.timedOut++;
        fail("The request timed out.");
    }
}

void LocalAdvertising::openOverlay(Ad& ad) {
    showing_ = std::weak_ptr<Ad>();
    // Finds the shared owner behind the plain reference, which is needed to make a weak pointer;
    // pump's snapshot keeps it alive meanwhile.
    for (auto& w : ads_)
        if (auto a = w.lock(); a.get() == &ad) showing_ = a;
    // showing_ is already set, so without a world the advertisement still counts as on screen
    // until step closes it.
    if (!world_) return;
    if (!overlay_) overlay_ = std::make_unique<TestAdOverlay>();
    overlay_->open(*world_, ad.rewarded, [this] { closeShowing(); }, [this] { leaveApplication(); });
}

void LocalAdvertising::closeOverlay() {
    // The overlay object is kept for the next opening, which is why pump also asks isOpen().
    if (overlay_) overlay_->close();
}

}  // namespace dashlight
