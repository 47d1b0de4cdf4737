/*
 * Owns the SDL window or memory surface that the game is drawn to, and handles its events, frame
 * timing and screenshots. open() settles on one of three setups: a shown window, a hidden window
 * of the offscreen driver, or a plain surface with the software renderer; later calls branch on
 * which of these exists. With a window, render() draws into a frame texture, which is copied to
 * the screen if there is one and which readPixels() reads back. close() tears down whatever was
 * made, and open() begins with it, so a display can be opened again.
 */
#include "engine/render/display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/context.h"
#include "engine/core/world.h"
#include "input/feed_sdl_event.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "render/renderer.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

using GlFinishFn = void (*)();

// What SDL_RENDER_DRIVER asks for, lower case ("" when unset).
std::string requestedRenderDriver() {
    // SDL also answers from the environment variable of that name when no hint was set in code.
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    std::string s = hint ? hint : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The OpenGL driver's own name for itself ("llvmpipe (LLVM 15.0.6, 256 bits)"), for the log.
std::string glRendererString() {
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so nothing here links against OpenGL directly. It needs a current GL
    // context, which is why it is called only after the renderer has been made.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

// The state behind Display, kept out of its header together with the SDL types. A null window
// means drawing into the surface; a window with `offscreen` set is never shown.
struct Display::Impl {
    explicit Impl(Context& c) : context(c) {}
    Context& context;
    DisplayOptions opts;
    bool open = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless fallback: what the software renderer draws into
    SDL_Texture* frame = nullptr;    // the last frame, kept for screenshots (window and off-screen)
    SDL_Texture* fill = nullptr;     // the full-screen texture fillLimitFrame copies
    bool offscreen = false;          // headless on a hidden window of SDL's offscreen driver
    bool vsync = false;              // the renderer waits for the display when it presents
    GlFinishFn glFinish = nullptr;   // OpenGL renderers: waits until the frame is really drawn
    std::string rendererName;
    DrawTimes drawTimes;
    std::unique_ptr<Renderer2D> r2d;
    // window_ is in window units, which input and canvas layout use; drawable_ is in pixels. On a
    // high-DPI display they can differ, for example 1280 against 2560 wide.
    Vec2 window_{0, 0}, drawable_{0, 0};
    bool fullscreen = false;
    int windowedW = 0, windowedH = 0;  // the window's size before F11 made it fullscreen
    // Record which SDL subsystems this object started, so that close() doesn't shut down ones
    // already running before open().
    bool initedVideo = false, initedEvents = false;

    void updateSizes() {
        if (offscreen) {
            // Nothing is presented off-screen: the frame texture is the drawable, the window's size.
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            window_ = drawable_ = {float(w), float(h)};
        } else if (window) {
            int w = 0, h = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_GetRendererOutputSize(renderer, &pw, &ph);
            window_ = {float(w), float(h)};
            drawable_ = {float(pw), float(ph)};
        } else if (surface) {
            window_ = drawable_ = {float(surface->w), float(surface->h)};
        }
        // The second argument is pixels per window unit: 2560 over 1280 gives 2. A zero width
        // falls back to 1 instead of dividing by zero.
        context.screen().set(window_, window_.x > 0 ? drawable_.x / window_.x : 1);
    }

    // Also called by resize(), so it first releases the previous set, users before what they use:
    // the Renderer2D, then the SDL renderer, then the surface.
    bool makeHeadless(int w, int h, std::string* error) {
        r2d.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (!surface || !renderer) {
            if (error) *error = std::string("cannot make a headless surface: ") + SDL_GetError();
            return false;
        }
        r2d = std::make_unique<Renderer2D>(renderer, context.fonts());
        rendererName = "software";
        updateSizes();
        return true;
    }

    // The accelerated renderer, headless: SDL's offscreen video driver gives a hidden window with an
    // EGL context (Mesa's llvmpipe on a machine without a GPU). False, with the reason, when the
    // machine offers none.
    bool makeOffscreen(int w, int h, std::string* why) {
        // SDL runs one video driver at a time. If another one is already up, this gives up without
        // touching it, and open() falls back to the surface.
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* drv = SDL_GetCurrentVideoDriver();
            if (!drv || std::string(drv) != "offscreen") {
                *why = std::string("the video driver \"") + (drv ? drv : "") + "\" is already running";
                return false;
            }
        } else {
            // The headless run asks for this driver whatever SDL_VIDEODRIVER says (it names the
            // driver for windows).
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
            // Cleared at once, so that a window opened later gets the driver SDL or the user would
            // choose.
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            if (rc != 0) {
                *why = std::string("no offscreen video driver (") + SDL_GetError() + ")";
                return false;
            }
            initedVideo = true;
        }
        window = SDL_CreateWindow(opts.title.c_str(), 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info{};
        // Software renderers are refused, since the surface setup already covers that case, and
        // render targets are required because frames are drawn into a texture.
        if (!window || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE) || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
            *why = std::string("no accelerated renderer off-screen (") + SDL_GetError() + ")";
            // The reason was copied first because these calls may change SDL's error text.
            // Everything made here is undone, so makeHeadless() can start afresh.
            if (renderer) SDL_DestroyRenderer(renderer);
            if (window) SDL_DestroyWindow(window);
            renderer = nullptr;
            window = nullptr;
            if (initedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            initedVideo = false;
            return false;
        }
        offscreen = true;
        rendererName = info.name;
        r2d = std::make_unique<Renderer2D>(renderer, context.fonts());
        updateSizes();
        return true;
    }

    // After the renderer is made: what the frame timing needs to know about it, and the log line.
    void describeRenderer(const std::string& why) {
        // Must run before the first frame: render() relies on `vsync` and `glFinish` to decide
        // what it times and when it presents.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        rendererName = info.name ? info.name : "";
        // Only a shown window waits for the display (the software surface reports the flag too).
        vsync = window && !offscreen && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // Cleared for other renderers. The prefix test below matches both "opengl" and
        // "opengles2", whose draw calls may return before the work is done.
        glFinish = nullptr;
        std::string detail;
        if (rendererName.rfind("opengl", 0) == 0) {
            glFinish = reinterpret_cast<GlFinishFn>(SDL_GL_GetProcAddress("glFinish"));
            detail = glRendererString();
        }
        // `why` also sets the log level: open() begins it with "fallback" when acceleration was
        // wanted but not obtained.
        std::string line =
            "display: drawing with " + rendererName + (detail.empty() ? "" : " on " + detail) +
            (offscreen ? ", off-screen" : (window ? ", in a window" : ", into a headless surface")) +
            (vsync ? ", vsync" : "") + ": " + why;
        // A fallback nobody asked for is slow: the terminal hears of it.
        if (why.rfind("fallback", 0) == 0)
            logWarning(line);
        else
            logInfo(line);
    }
};

Display::Display(Context& context) : impl_(new Impl(context)) {}

Display::~Display() {
    close();
    // Another display may have registered itself since; its registration must stay.
    if (impl_->context.display() == this) impl_->context.setDisplay(nullptr);
    delete impl_;
}

bool Display::open(const DisplayOptions& o, std::string* error) {
    close();
    // Consecutive copies of one texture go to the device together, whichever driver was asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Impl& d = *impl_;
    d.opts = o;
    // A size of zero or less means the default for that side.
    int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    if (o.headless) {
        // Only events: no video device is needed to draw into memory.
        if (!SDL_WasInit(SDL_INIT_EVENTS)) {
            if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
                if (error) *error = std::string("cannot start SDL: ") + SDL_GetError();
                return false;
            }
            d.initedEvents = true;
        }
        // Ends up holding the reason for the chosen renderer, whichever branch is taken;
        // makeOffscreen() fills it in when it fails.
        std::string why;
        if (!o.accelerated) {
            why = "the run asks for no accelerated renderer";
        } else if (requestedRenderDriver() == "software") {
            why = "SDL_RENDER_DRIVER asks for the software renderer";
        } else if (d.makeOffscreen(w, h, &why)) {
            why = "the accelerated renderer works off-screen";
        }
        // Only a successful makeOffscreen() sets this flag, so the other outcomes all draw into a
        // surface.
        if (!d.offscreen) {
            if (!d.makeHeadless(w, h, error)) return false;
            // Asking for the software renderer through SDL_RENDER_DRIVER is a choice, not a
            // fallback, and so doesn't cause a warning.
            if (o.accelerated && why.find("SDL_RENDER_DRIVER") == std::string::npos) why = "fallback: " + why;
        }
        d.describeRenderer(why);
    } else {
        // Together with SDL_WINDOW_ALLOW_HIGHDPI below, lets the drawable have more pixels than
        // the window has units.
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                if (error)
                    *error = std::string("no display available (") + SDL_GetError() +
                             "); run with --headless to play without a window";
                return false;
            }
            d.initedVideo = true;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string drv = driver ? driver : "";
        // SDL can start successfully with a driver that shows nothing. A windowed run would then
        // play invisibly, so this counts as having no display.
        if (drv == "dummy" || drv == "offscreen" || SDL_GetNumVideoDisplays() < 1) {
            if (error)
                *error = "no display available (video driver \"" + drv +
                         "\"); run with --headless to play without a window";
            close();
            return false;
        }
        d.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d.window) {
            if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
            close();
            return false;
        }
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        std::string why = "the accelerated renderer works";
        // Skips the accelerated attempt, so an explicit request for software is logged as such.
        if (requestedRenderDriver() == "software") {
            why = "SDL_RENDER_DRIVER asks for the software renderer";
            d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
        } else {
            d.renderer = SDL_CreateRenderer(d.window, -1, flags);
            if (!d.renderer) {
                // The error text is saved before the second attempt, which could overwrite it.
                why = std::string("fallback: no accelerated renderer (") + SDL_GetError() + ")";
                d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        if (!d.renderer) {
            if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
            close();
            return false;
        }
        d.describeRenderer(why);
        // Needs the final renderer, so it comes after the fallback; updateSizes() then publishes
        // the real size, which may differ from the one requested.
        d.r2d = std::make_unique<Renderer2D>(d.renderer, d.context.fonts());
        d.updateSizes();
    }
    // Set only once everything required has succeeded. Until then render() returns early and
    // close() leaves the context's screen alone.
    d.open = true;
    d.context.setDisplay(this);
    // Sound is optional: without a device the game plays silently (the device logs why).
    if (o.audio) d.context.audio().open();
    return true;
}

// Works from any stage open() reached, since each handle is checked first. The order matters:
// textures go before their renderer, and the renderer before the surface or window it draws to.
void Display::close() {
    Impl& d = *impl_;
    d.r2d.reset();
    if (d.fill) SDL_DestroyTexture(d.fill);
    d.fill = nullptr;
    if (d.frame) SDL_DestroyTexture(d.frame);
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.surface) SDL_FreeSurface(d.surface);
    if (d.window) SDL_DestroyWindow(d.window);
    d.frame = nullptr;
    d.renderer = nullptr;
    d.surface = nullptr;
    d.window = nullptr;
    d.offscreen = false;
    d.glFinish = nullptr;
    d.rendererName.clear();
    // Has to happen while the video subsystem is still running.
    if (d.initedVideo && SDL_IsTextInputActive()) SDL_StopTextInput();
    if (d.initedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (d.initedEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    d.initedVideo = d.initedEvents = false;
    // A failed open() never counted as open, so it doesn't reset the screen.
    if (d.open) d.context.screen().reset();
    d.open = false;
}

bool Display::isOpen() const { return impl_->open; }
bool Display::headless() const { return impl_->opts.headless; }

// Empties SDL's queue and returns false once a quit event was seen; the events behind it are still
// handled. Each event reaches the input after the switch, so a resize has already updated the
// sizes passed along.
bool Display::pumpEvents(Input& input) {
    Impl& d = *impl_;
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepGoing = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    d.updateSizes();
                break;
            case SDL_KEYDOWN:
                // Repeats are ignored, or holding F11 would keep switching back and forth. A
                // hidden window has no fullscreen.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && d.window && !d.offscreen) {
                    d.fullscreen = !d.fullscreen;
                    // Saved before the switch, because afterwards the window reports the
                    // fullscreen size.
                    if (d.fullscreen) SDL_GetWindowSize(d.window, &d.windowedW, &d.windowedH);
                    SDL_SetWindowFullscreen(d.window, d.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    // Without a window manager (or with some) the old size doesn't come back by itself.
                    if (!d.fullscreen && d.windowedW > 0) SDL_SetWindowSize(d.window, d.windowedW, d.windowedH);
                    d.updateSizes();
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The textures are gone with the device; they are made again on first use.
                if (d.r2d) d.r2d->dropTextures();
                if (d.frame) SDL_DestroyTexture(d.frame);
                d.frame = nullptr;
                break;
            default: break;
        }
        feedSdlEvent(input, e, d.window_.x, d.window_.y);
    }
    return keepGoing;
}

// Draws one frame and records how long it took. The steps are: match the frame texture to the
// drawable, draw the world into it, copy it to the window if that is shown, wait for OpenGL to
// finish, stop the clock. A present that waits for vsync comes after that.
void Display::render(World& world) {
    Impl& d = *impl_;
    if (!d.open || !d.renderer) return;
    const auto started = std::chrono::steady_clock::now();
    bool presentAfterTiming = false;
    if (d.window) {
        // Read again for each frame, so the texture fits even if no resize event has been handled
        // yet.
        d.updateSizes();
        // Draw into a texture the size of the drawable, so the frame can still be read back for a
        // screenshot after it was presented.
        int fw = 0, fh = 0;
        if (d.frame) SDL_QueryTexture(d.frame, nullptr, nullptr, &fw, &fh);
        if (!d.frame || fw != int(d.drawable_.x) || fh != int(d.drawable_.y)) {
            if (d.frame) SDL_DestroyTexture(d.frame);
            d.frame = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                        std::max(1, int(d.drawable_.x)), std::max(1, int(d.drawable_.y)));
        }
        // If the texture can't be made, a shown window is drawn to directly; the game stays
        // visible, but readPixels() has nothing to return.
        if (d.frame) SDL_SetRenderTarget(d.renderer, d.frame);
        d.r2d->drawFrame(world, d.window_, d.drawable_);
        if (d.offscreen) {
            // Off-screen the frame texture is the result: nothing to show.
            SDL_RenderFlush(d.renderer);
        } else {
            if (d.frame) {
                // Back to the window itself. Blending is off for the copy, so the frame replaces
                // what was there whatever alpha it holds.
                SDL_SetRenderTarget(d.renderer, nullptr);
                SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(d.renderer, d.frame, nullptr, nullptr);
            }
            // With vsync, presenting waits for the display: the frame is timed up to its last
            // drawn pixel and shown after.
            presentAfterTiming = d.vsync;
            if (presentAfterTiming)
                SDL_RenderFlush(d.renderer);
            else
                SDL_RenderPresent(d.renderer);
        }
        // OpenGL draws asynchronously: the time counts the frame once it is really drawn.
        if (d.glFinish) d.glFinish();
    } else {
        // The software renderer draws straight into the surface; presenting carries out the queued
        // drawing there.
        d.r2d->drawFrame(world, d.window_, d.drawable_);
        SDL_RenderPresent(d.renderer);
    }
    d.drawTimes.add(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    // Outside the measured time, so waiting for the display doesn't look like slow drawing.
    if (presentAfterTiming) SDL_RenderPresent(d.renderer);
}

// Times a frame consisting of one clear and one full-screen copy, through the same target, copy
// and present steps as render(), as a baseline to compare its times with. Returns milliseconds, or
// 0 when the display is closed or the texture can't be made. It overwrites the last frame: a
// screenshot taken next shows the test pattern instead of the game.
double Display::fillLimitFrame() {
    Impl& d = *impl_;
    if (!d.open || !d.renderer) return 0;
    const int w = std::max(1, int(d.drawable_.x)), h = std::max(1, int(d.drawable_.y));
    int fw = 0, fh = 0;
    if (d.fill) SDL_QueryTexture(d.fill, nullptr, nullptr, &fw, &fh);
    // The texture is kept between calls and made again only when the drawable size changes, so its
    // upload is not part of the measured time.
    if (!d.fill || fw != w || fh != h) {
        if (d.fill) SDL_DestroyTexture(d.fill);
        d.fill = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!d.fill) return 0;
        // Neighbouring pixels get different colours, so the image is no flat area: index 0 gives
        // 0xFF000000 and index 1 gives 0xFF9E3779. Alpha is full, so the blended copy still covers
        // everything beneath it.
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        SDL_UpdateTexture(d.fill, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(d.fill, SDL_BLENDMODE_BLEND);
    }
    const auto started = std::chrono::steady_clock::now();
    // Without a window the drawing goes to the surface, which is already the renderer's target.
    if (d.frame && d.window) SDL_SetRenderTarget(d.renderer, d.frame);
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    SDL_RenderCopy(d.renderer, d.fill, nullptr, nullptr);
    if (d.window && !d.offscreen) {
        if (d.frame) {
            SDL_SetRenderTarget(d.renderer, nullptr);
            SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(d.renderer, d.frame, nullptr, nullptr);
        }
        if (d.vsync)
            SDL_RenderFlush(d.renderer);
        else
            SDL_RenderPresent(d.renderer);
    } else if (d.window) {
        SDL_RenderFlush(d.renderer);
    } else {
        SDL_RenderPresent(d.renderer);
    }
    if (d.glFinish) d.glFinish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // As in render(), the wait for the display is left out of the result.
    if (d.window && !d.offscreen && d.vsync) SDL_RenderPresent(d.renderer);
    return ms;
}

void Display::layoutOnly(World& world) {
    Impl& d = *impl_;
    // Lays out the canvases without drawing, using the size from the last updateSizes() call.
    if (d.open && d.r2d) d.r2d->layoutCanvases(world, d.window_);
}

std::string Display::rendererName() const {
    return impl_->rendererName;
}

const DrawTimes& Display::drawTimes() const {
    return impl_->drawTimes;
}

// Returns the last frame as ARGB pixels, row by row from the top with no padding, resizing the
// vector to fit. With a window this needs an earlier render(); a surface can be read as soon as
// the display is open.
bool Display::readPixels(std::vector<uint32_t>& pixels, int& width, int& height, std::string* error) {
    Impl& d = *impl_;
    if (!d.open || !d.renderer) {
        if (error) *error = "the display is not open";
        return false;
    }
    int rc = 0;
    if (d.surface) {
        // Drawing may still be queued in the renderer; the surface holds it only after a flush.
        SDL_RenderFlush(d.renderer);
        width = d.surface->w;
        height = d.surface->h;
        pixels.resize(static_cast<size_t>(width) * height);
        SDL_LockSurface(d.surface);
        // Copied row by row because a surface row may be longer than width * 4 bytes; one big copy
        // would then shift each following row.
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * width,
                        static_cast<const uint8_t*>(d.surface->pixels) + static_cast<size_t>(y) * d.surface->pitch,
                        static_cast<size_t>(width) * 4);
        SDL_UnlockSurface(d.surface);
    } else {
        if (!d.frame) {
            if (error) *error = "nothing has been drawn yet";
            return false;
        }
        SDL_QueryTexture(d.frame, nullptr, nullptr, &width, &height);
        pixels.resize(static_cast<size_t>(width) * height);
        // SDL reads from the current render target, so the frame texture is selected for the read
        // and deselected afterwards, also when reading fails.
        SDL_SetRenderTarget(d.renderer, d.frame);
        rc = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
        SDL_SetRenderTarget(d.renderer, nullptr);
        if (rc != 0) {
            if (error) *error = std::string("cannot read the frame back: ") + SDL_GetError();
            return false;
        }
    }
    return true;
}

bool Display::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h, error)) return false;
    if (file.has_parent_path()) {
        std::error_code ec;
        // A failure here is not reported separately: opening the file then fails and supplies the
        // message.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // The frame is opaque; the PNG says so too.
    for (uint32_t& p : px) p |= 0xFF000000u;
    // The surface uses the vector's memory without copying it, so `px` has to outlive `shot`.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        if (error) *error = std::string("cannot make the screenshot: ") + SDL_GetError();
        return false;
    }
    // Written through our own handle so that a write that fails only when the file is closed (a
    // full disk) is reported too.
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
    if (!out) {
        SDL_FreeSurface(shot);
        if (error) *error = "cannot write " + file.string() + ": " + SDL_GetError();
        return false;
    }
    // The 0 leaves the handle open, which makes the result of closing it available below.
    int rc = IMG_SavePNG_RW(shot, out, 0);
    std::string why = rc != 0 ? IMG_GetError() : "";
    // A close error counts only if the encoding succeeded; otherwise the first reason is kept. The
    // handle is closed in both cases.
    if (SDL_RWclose(out) != 0 && rc == 0) {
        rc = -1;
        why = SDL_GetError();
    }
    SDL_FreeSurface(shot);
    if (rc != 0) {
        if (error) *error = "cannot write " + file.string() + ": " + why;
        return false;
    }
    return true;
}

Vec2 Display::windowSize() const {
    // While closed, the requested size stands in, exactly as given in the options, without the
    // default that open() applies.
    if (impl_->open) return impl_->window_;
    return {float(impl_->opts.width), float(impl_->opts.height)};
}

Vec2 Display::drawableSize() const {
    if (impl_->open) return impl_->drawable_;
    return windowSize();
}

ScreenOrientation Display::orientation() const {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    // Phones and tablets can tell the two portrait and the two landscape positions apart. An
    // unknown answer falls through to the window's shape.
    if (impl_->window) {
        switch (SDL_GetDisplayOrientation(SDL_GetWindowDisplayIndex(impl_->window))) {
            case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
            case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitUpsideDown;
            case SDL_ORIENTATION_LANDSCAPE: return ScreenOrientation::LandscapeLeft;
            case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeRight;
            default: break;
        }
    }
#endif
    Vec2 s = windowSize();
    // The shape alone can't tell which way up the device is, so only two values are possible here;
    // a square window counts as landscape.
    return s.y > s.x ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Display::resize(int width, int height) {
    Impl& d = *impl_;
    // SDL can't make an empty surface or window, so each side is at least 1.
    width = std::max(1, width);
    height = std::max(1, height);
    // Stored even while closed, so windowSize() reports the new size straight away.
    d.opts.width = width;
    d.opts.height = height;
    if (!d.open) return;
    if (d.window) {
        SDL_SetWindowSize(d.window, width, height);
        // Reads back what the window really got, since the system may not grant the requested
        // size.
        d.updateSizes();
    } else {
        // The software renderer belongs to its surface: a new size means a new renderer (and new
        // textures, which the next frame makes).
        d.makeHeadless(width, height, nullptr);
    }
}

}  // namespace engine
