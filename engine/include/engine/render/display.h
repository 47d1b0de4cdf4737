#pragma once
// The screen: a real SDL window (resizable, high-DPI aware, vsync, F11 for fullscreen) or a headless
// surface of the same size. Both draw through SDL's accelerated renderer where the machine offers
// one (headless: a hidden window of SDL's offscreen driver on EGL); SDL's software renderer is the
// fallback, or forced with SDL_RENDER_DRIVER=software. Layout is in window units; drawing is in
// drawable pixels. Its options and the orientation values it reports are kept with it.
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_times.h"

namespace engine {

class World;
class Context;
class Input;

struct DisplayOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    // Headless: try the accelerated renderer off-screen (false: the software surface at once).
    bool accelerated = true;
    // Opens the sound device with the screen (the dummy driver headless), so the music is
    // synthesized while the first scene loads.
    bool audio = true;
    std::string title = "Dashlight";

    // An off-screen surface of that size without sound: what tests and benchmarks draw on.
    static DisplayOptions headlessAt(int width, int height) {
        DisplayOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        o.audio = false;
        return o;
    }
};

// The platform's orientation values.
enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class Display {
public:
    // Keeps the context's screen size current and is the context's display while open.
    explicit Display(Context& context);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Opens the window or the headless surface. Without a video device and without headless, fails
    // with a message that says how to run headless.
    bool open(const DisplayOptions& options, std::string* error);
    void close();
    bool isOpen() const;
    bool headless() const;

    // Feeds pending SDL events to input and handles window events (resize, F11). Returns false once
    // the user has asked to quit.
    bool pumpEvents(Input& input);
    // Draws the world's cameras, sprites, lines, particles and canvases, and shows the result.
    void render(World& world);
    // Lays the canvases out as a drawn frame would, without drawing (runs that skip drawing still
    // see the same widget rectangles).
    void layoutOnly(World& world);
    // The cheapest whole frame this renderer can make: a clear and one copy of a full-screen
    // texture, finished and timed as a drawn frame is (not counted in drawTimes). The yardstick a
    // drawing benchmark sets its frames beside. Milliseconds on the steady clock.
    double fillLimitFrame();
    // The SDL renderer drawing the frames ("opengl", "opengles2", "software"; empty when closed).
    std::string rendererName() const;
    // The time each frame took to draw and show, from the steady clock (a vsync wait not counted).
    const DrawTimes& drawTimes() const;
    // Writes what was last drawn as a PNG.
    bool saveScreenshot(const std::filesystem::path& file, std::string* error);
    // What was last drawn, in drawable pixels (ARGB8888, top row first); false when nothing was.
    bool readPixels(std::vector<uint32_t>& pixels, int& width, int& height, std::string* error = nullptr);

    Vec2 windowSize() const;    // window units (layout, input)
    Vec2 drawableSize() const;  // pixels
    // Portrait when taller than wide, else landscape (a phone reports its display's own value).
    ScreenOrientation orientation() const;
    // Tests and headless runs can resize the surface (a window resize does the same).
    void resize(int width, int height);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Impl* impl_;
};

}  // namespace engine
