#pragma once
// What an application holds once: the sprite library, the fonts, the audio device and its mixers,
// the display it opened, the build flavour it runs as, its local clock, its data folder, the stored
// preferences, the handle table, the assets, the rules data files are checked against, and the
// screen's size. The app makes one and hands it to its worlds; a World made without one owns a
// fresh one, so every test world starts clean. Only the log and the type registry stay process-wide.
//
// The application's own services sit in a small store of typed slots, filled by its setup:
//     context.emplace<Analytics>(...);   ...   if (auto* a = context.get<Analytics>()) ...
// A slot named by an interface may hold an implementation: context.emplace<Ads, LocalAds>().
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/platform/build_flavour.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/local_clock.h"

namespace engine {

class SpriteLibrary;
class FontLibrary;
class AudioDevice;
class Mixers;
class Display;
class Preferences;
class AssetLibrary;
struct LoadRules;
class Screen;
namespace detail {
class HandleTable;
}

class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    SpriteLibrary& sprites() { return *sprites_; }
    FontLibrary& fonts() { return *fonts_; }
    AudioDevice& audio() { return *audio_; }
    Mixers& mixers() { return *mixers_; }
    Preferences& preferences() { return *preferences_; }
    detail::HandleTable& handles() { return *handles_; }
    AssetLibrary& assets() { return *assets_; }
    LoadRules& loadRules() { return *loadRules_; }
    Screen& screen() { return *screen_; }
    // Development or release: set by the app from its command line, by a test on its own world.
    BuildFlavour& flavour() { return flavour_; }
    const BuildFlavour& flavour() const { return flavour_; }
    // The local date and time its saves and analytics are stamped with (pinned in headless runs).
    LocalClock& clock() { return clock_; }
    const LocalClock& clock() const { return clock_; }
    // Where its saves, preferences and local service files live: set by the app from --data-dir,
    // by a test to a folder of its own.
    DataFolder& dataFolder() { return dataFolder_; }
    const DataFolder& dataFolder() const { return dataFolder_; }
    // The display the app opened (null when none is open, as in most tests).
    Display* display() const { return display_; }
    void setDisplay(Display* d) { display_ = d; }

    // ---- the application's own services, one of each type
    template <class T, class Impl = T, class... Args>
    Impl& emplace(Args&&... args) {
        auto p = std::make_shared<Impl>(std::forward<Args>(args)...);
        Impl& ref = *p;
        // Kept as the slot type's pointer, so get<T> needs no cast through the implementation.
        slots_[std::type_index(typeid(T))] = std::shared_ptr<void>(p, static_cast<T*>(p.get()));
        return ref;
    }
    // Puts an object the caller keeps alive in the slot (null empties it).
    template <class T>
    void set(T* object) {
        if (object)
            slots_[std::type_index(typeid(T))] = std::shared_ptr<void>(object, [](void*) {});
        else
            slots_.erase(std::type_index(typeid(T)));
    }
    // Null when the slot was never filled.
    template <class T>
    T* get() const {
        auto it = slots_.find(std::type_index(typeid(T)));
        return it == slots_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    // The handle table comes first and goes last: everything else may hold objects with handles.
    std::unique_ptr<detail::HandleTable> handles_;
    // Before the preferences, which are kept in it.
    DataFolder dataFolder_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Mixers> mixers_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<LoadRules> loadRules_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
    Display* display_ = nullptr;
    BuildFlavour flavour_;
    LocalClock clock_;
};

}  // namespace engine
