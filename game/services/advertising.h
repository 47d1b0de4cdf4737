#pragma once
// The advertising platform: an interstitial after each run and an optional rewarded advertisement
// on the upgrade screen. Every event reaches its handlers from pump(), which the game calls once
// per frame on the main loop; nothing is delivered from inside load() or show(), so a handler may
// freely destroy, show or replace the advertisement it was called for.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/build_flavour.h"

namespace engine {
class World;
class Context;
}

namespace dashlight {

class TestAdOverlay;
struct ServiceConfig;

// A default request: no targeting.
struct AdRequest {};

struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

// A list of handlers. Emitting walks a copy, so handlers may subscribe or clear while it runs.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void subscribe(Handler h) { handlers_.push_back(std::move(h)); }
    AdEvent& operator+=(Handler h) {
        subscribe(std::move(h));
        return *this;
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    void emit(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const std::string&> OnAdFailedToShow;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // No event reaches this advertisement afterwards.
    virtual void destroy() = 0;
    virtual const std::string& unitId() const = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const std::string&> OnAdFailedToShow;
    AdEvent<const AdReward&> OnUserEarnedReward;
    AdEvent<> OnAdClosed;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual const std::string& unitId() const = 0;
};

class Advertising {
public:
    virtual ~Advertising() = default;
    // The completion callback also arrives through pump().
    virtual void initialize(std::function<void()> done) = 0;
    // An advertisement lives as long as its owner holds it; one that is dropped gets no events.
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
    // Delivers what is due at this real time (seconds; unscaled, so a paused game still hears).
    virtual void pump(double realTimeNow) = 0;

    // The platform the context's application uses: what its setup (or a test) put in the context's
    // slot, else a local backend made there on first use.
    static Advertising& of(engine::Context& context);

    // The units for this build: the test units in development builds, production in release.
    static std::string interstitialUnit(engine::Context& context);
    static std::string rewardedUnit(engine::Context& context);
};

// What the local backend does with a request.
enum class AdOutcome {
    Show,        // loads, shows the test overlay, closes (rewarded: earns the reward first)
    FailToLoad,  // answers that nothing could be loaded
    Silent,      // never answers; the request time-out reports the failure
    FailToShow,  // loads, then refuses to show
};
// "show", "fail", "silent", "fail-show".
std::optional<AdOutcome> parseAdOutcome(std::string_view text);
const char* adOutcomeName(AdOutcome outcome);

// The local backend: answers after a short delay and shows a clearly labelled test advertisement.
class LocalAdvertising : public Advertising {
public:
    LocalAdvertising();
    ~LocalAdvertising() override;

    void initialize(std::function<void()> done) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;
    void pump(double realTimeNow) override;

    // Applies to requests made from now on.
    void setOutcome(AdOutcome outcome) { outcome_ = outcome; }
    // Off line, as a release build on this machine is: there is no advertising network to reach, so
    // every request fails to load after the load delay, as a real network's does without a
    // connection, and no test advertisement is ever shown.
    void setOffline(bool on) { offline_ = on; }
    bool offline() const { return offline_; }
    AdOutcome outcome() const { return outcome_; }
    // A request without an answer after this long fails to load, so nothing waits for ever.
    void setRequestTimeout(double seconds) { timeout_ = seconds; }
    double requestTimeout() const { return timeout_; }
    void setLoadDelay(double seconds) { loadDelay_ = seconds; }
    // Headless and autoplay runs close a shown advertisement by themselves after this long.
    // Without a world to draw in, advertisements always close by themselves.
    void setAutoClose(std::optional<double> seconds) { autoClose_ = seconds; }
    // A rewarded advertisement earns its reward after being on screen this long.
    void setRewardAfter(double seconds) { rewardAfter_ = seconds; }

    // Where the overlay is built (kept across scene loads); nullptr draws nothing.
    void setWorld(engine::World* world);
    // The units a development build warns about asking for (none: no warning).
    void setConfig(const ServiceConfig* config) { config_ = config; }
    // The flavour of the application it serves (its context's); until told, the build's own.
    void setFlavour(const engine::BuildFlavour* flavour) { flavour_ = flavour; }
    bool initialized() const { return initialized_; }
    bool showing() const;
    // What the overlay's buttons do: close, or follow the advertisement out of the game.
    void closeShowing();
    void leaveApplication();
    // The overlay on screen, if any (tests press its buttons).
    TestAdOverlay* overlay() const { return overlay_.get(); }

    struct Counts {
        int requests = 0;
        int loaded = 0;
        int failedToLoad = 0;
        int timedOut = 0;
        int shown = 0;
        int failedToShow = 0;
        int rewards = 0;
    };
    const Counts& counts() const { return counts_; }
    void resetCounts() { counts_ = {}; }

    struct Ad;  // the state both kinds share

private:
    void step(Ad& ad, double now);
    void openOverlay(Ad& ad);
    void closeOverlay();

    AdOutcome outcome_ = AdOutcome::Show;
    bool offline_ = false;
    double timeout_ = 5.0;
    double loadDelay_ = 0.5;
    std::optional<double> autoClose_;
    double autoCloseDefault_ = 3.0;
    double rewardAfter_ = 2.0;
    std::optional<double> now_;
    bool initialized_ = false;
    std::vector<std::function<void()>> initCallbacks_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::weak_ptr<Ad> showing_;
    engine::World* world_ = nullptr;
    const ServiceConfig* config_ = nullptr;
    const engine::BuildFlavour* flavour_ = nullptr;
    engine::BuildFlavour ownFlavour_;
    const engine::BuildFlavour& flavour() const { return flavour_ ? *flavour_ : ownFlavour_; }
    std::unique_ptr<TestAdOverlay> overlay_;
    bool warnedProductionUnit_ = false;
    Counts counts_;
};

}  // namespace dashlight
