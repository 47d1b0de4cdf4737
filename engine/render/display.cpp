// Temporary headless-only display; the real window and renderer replace it.
#include "engine/render/display.h"

namespace engine {
// Size and headless flag live in the stored options, so the size and orientation queries need no
// window and answer even before opening.
struct Display::Impl {
    DisplayOptions opts;
    bool open = false;
};
// Whichever display opened last; null until one opens. Not owned.
static Display* g_current = nullptr;
Display::Display() : impl_(new Impl) {}
Display::~Display() {
    // Destroying a display opened earlier must not unset a newer current one.
    if (g_current == this) g_current = nullptr;
    delete impl_;
}
Display* Display::current() { return g_current; }
bool Display::open(const DisplayOptions& o, std::string*) {
    impl_->opts = o;
    impl_->open = true;
    g_current = this;
    return true;
}
// Leaves the current pointer and options as they are, so current() can return a closed display.
void Display::close() { impl_->open = false; }
bool Display::isOpen() const { return impl_->open; }
bool Display::headless() const { return impl_->opts.headless; }
bool Display::pumpEvents(Input&) { return true; }
void Display::render(World&) {}
bool Display::saveScreenshot(const std::filesystem::path&, std::string* e) {
    if (e) *e = "screenshots are not available yet";
    return false;
}
Vec2 Display::windowSize() const { return {float(impl_->opts.width), float(impl_->opts.height)}; }
Vec2 Display::drawableSize() const { return windowSize(); }
// A square counts as landscape: 720x1280 is portrait, 720x720 is LandscapeLeft.
ScreenOrientation Display::orientation() const {
    return impl_->opts.height > impl_->opts.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Display::resize(int w, int h) {
    impl_->opts.width = w;
    impl_->opts.height = h;
}
}  // namespace engine
