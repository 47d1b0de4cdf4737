/*
 * Draws a frame through SDL: world items sorted back to front, then world canvases, then screen
 * canvases on top. Items and graphics call back into the drawing methods here, which turn world or
 * window units into pixels and pick a texture. Sprite levels, scaled copies and rendered strings
 * are cached; an image's version tells when its textures are stale, and the frame counter tells
 * which strings and scaled copies have gone unused. drawFrame sets the pixel ratio the UI methods
 * depend on, so it has to run before they are used.
 */
#include "render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "ui/font_library.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Square pixels: smaller sprites are cheap enough to scale on every copy.
constexpr float kScaledCopyMinArea = 48 * 48;

// Adding a half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 still gives 255. The clamp
// comes first because converting an out-of-range float to a byte is undefined.
Uint8 channel(float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); }

// Tint, alpha and blend mode stay on a texture after a copy, and cached textures are shared
// between draws, so this has to run before each use or the last user's settings leak in.
void prepare(SDL_Texture* t, Color c, bool additive) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
    SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

// The hash only finds the slot. Different strings may share one, so textTexture compares the text
// and all the parameters before it uses an entry.
uint64_t hashText(std::string_view s, int px, bool bold, int wrapPx, int align) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    uint64_t params = static_cast<uint64_t>(px) | static_cast<uint64_t>(bold) << 12 |
                      static_cast<uint64_t>(align) << 13 | static_cast<uint64_t>(wrapPx) << 16;
    return h ^ (params * 0x9E3779B97F4A7C15ull);
}

}  // namespace

// The SDL renderer is borrowed, not owned. If its info can't be read, it is treated as not being
// the software one, which merely leaves the scaled copies unused.
Renderer2D::Renderer2D(SDL_Renderer* sdl, FontLibrary& fonts) : sdl_(sdl), fonts_(fonts) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL frees a renderer's textures along with it, so this object must go before the SDL renderer
// does, or these would be destroyed twice.
Renderer2D::~Renderer2D() { dropTextures(); }

void Renderer2D::dropTextures() {
    for (auto& [key, e] : scaled_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    scaled_.clear();
    for (auto& [img, e] : textures_)
        for (SDL_Texture* t : e.levels)
            if (t) SDL_DestroyTexture(t);
    textures_.clear();
    for (auto& [h, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    texts_.clear();
}

// Counts the sprite level textures that exist now; levels not yet drawn are null and don't count,
// and neither do strings or scaled copies.
size_t Renderer2D::textureCount() const {
    size_t n = 0;
    for (auto& [img, e] : textures_)
        for (SDL_Texture* t : e.levels) n += t != nullptr;
    return n;
}

// Returns the texture for one level of detail, made on first use and cached under the image's
// address. Null means the image is empty or SDL couldn't make the texture; the slot then stays
// null, so the next call tries again.
SDL_Texture* Renderer2D::texture(const SpriteImage& img, int level) {
    if (img.width <= 0 || img.height <= 0) return nullptr;
    TextureEntry& e = textures_[&img];
    if (e.version != img.version) {
        // Changed pixels: update the full-size texture in place when it still fits (render targets
        // change every frame), rebuild the smaller levels on demand.
        SDL_Texture* keep = nullptr;
        if (!e.levels.empty() && e.levels[0]) {
            int w = 0, h = 0;
            SDL_QueryTexture(e.levels[0], nullptr, nullptr, &w, &h);
            if (w == img.width && h == img.height) {
                keep = e.levels[0];
                // The pitch is in bytes: four for each ARGB pixel.
                SDL_UpdateTexture(keep, nullptr, img.pixels.data(), img.width * 4);
            }
        }
        for (SDL_Texture* t : e.levels)
            if (t && t != keep) SDL_DestroyTexture(t);
        // Smaller levels were made from the old pixels, so their slots are emptied. The image must
        // report at least one level, since slot 0 is written next.
        e.levels.assign(static_cast<size_t>(img.levelCount()), nullptr);
        e.levels[0] = keep;
        e.version = img.version;
    }
    // A level beyond the smallest one falls back to the smallest.
    level = std::clamp(level, 0, static_cast<int>(e.levels.size()) - 1);
    SDL_Texture*& t = e.levels[static_cast<size_t>(level)];
    if (!t) {
        int w = img.width, h = img.height;
        const uint32_t* px = img.pixels.data();
        if (level > 0) {
            const auto& l = img.level(level);
            w = l.width, h = l.height, px = l.pixels.data();
        }
        t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, px, w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// ---- the frame

void Renderer2D::drawFrame(World& world, Vec2 win, Vec2 drawable) {
    ++frame_;
    stats_ = {};
    // Pixels per window unit: a window 800 wide with a drawable 1600 wide gives 2. A window of no
    // width falls back to 1 rather than dividing by zero.
    pixelRatio_ = win.x > 0 ? drawable.x / win.x : 1;
    Camera* cam = Camera::main(world);
    Color bg = cam ? cam->backgroundColor : Color::black();
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(sdl_);

    // Without a camera there is no world view, so world items and world canvases are skipped,
    // while screen canvases below are still drawn over black.
    if (cam) {
        WorldView view;
        view.center = cam->drawCenter();
        view.pixelsPerUnit = cam->unitsPerWorldUnit(win) * pixelRatio_;
        view.drawable = drawable;
        // The list holds raw pointers and is gathered afresh each frame, so nothing in it outlives
        // an object removed between frames.
        items_.clear();
        auto add = [&](const auto& list) {
            for (Renderable* r : list)
                items_.push_back({r->sortingLayerIndex(), r->orderInLayer, r->gameObject().transform().position().z,
                                  r->serial(), r});
        };
        add(world.findAll<SpriteRenderer>());
        add(world.findAll<LineRenderer>());
        add(world.findAll<ParticleBurst>());
        // Compares layer, then order, then depth. The serial breaks the remaining ties, because
        // std::sort may swap equal items and overlapping sprites would then flicker.
        std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;  // farther first
            return a.serial < b.serial;
        });
        for (const Item& it : items_) it.r->draw(*this, view);
        drawCanvases(world, win, true);
    }
    drawCanvases(world, win, false);
    // Eviction waits until all drawing is done, so no texture goes while a draw of this frame
    // still uses it.
    if (frame_ % 60 == 0) {
        evictTexts();
        evictScaledCopies();
    }
}

// Gives root canvases their layout without drawing, for callers that need positions before the
// next frame. The size is in window units, as in drawCanvases.
void Renderer2D::layoutCanvases(World& world, Vec2 win) {
    for (Canvas* c : world.findAll<Canvas>())
        if (c->isRoot()) c->layout(win);
}

// Called twice a frame, once for each kind of canvas. Only roots are taken, and canvases with the
// same sorting order keep the order in which the world lists them.
void Renderer2D::drawCanvases(World& world, Vec2 win, bool worldSpace) {
    auto canvases = world.findAll<Canvas>();
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [&](Canvas* c) {
                                      return !c->isRoot() || (c->renderMode == CanvasRenderMode::World) != worldSpace;
                                  }),
                   canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        // Laid out again right before drawing, so the graphics match the current window size.
        c->layout(win);
        for (Graphic* g : c->graphics()) g->draw(*this);
    }
}

// ---- world primitives

void Renderer2D::drawWorldSprite(const SpriteImage& img, const WorldView& view, Vec2 position, Vec2 size,
                                 float rotation, bool flipX, bool flipY, Color color, bool additive) {
    float w = size.x * view.pixelsPerUnit, h = size.y * view.pixelsPerUnit;
    if (w < 0.25f || h < 0.25f) return;
    Vec2 c = view.toPixels(position);
    Vec2 pv = img.pivot;
    // Mirroring the sprite also mirrors its pivot, so the same point of the picture stays at the
    // given position: a pivot at 0.2 becomes 0.8.
    if (flipX) pv.x = 1 - pv.x;
    if (flipY) pv.y = 1 - pv.y;
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    float angle = std::fmod(rotation, 360.0f);
    // After fmod the angle lies between -360 and 360, so a value just short of a full turn counts
    // as upright too and takes the cheaper path.
    if (std::fabs(angle) < 0.01f || std::fabs(std::fabs(angle) - 360) < 0.01f) angle = 0;
    // A round sprite about its centre looks the same at any angle.
    if (img.rotationInvariant && pv == Vec2(0.5f, 0.5f) && w == h) angle = 0;
    // The pivot is measured from the bottom while pixels run downwards, hence 1 - pv.y to reach
    // the top edge.
    SDL_FRect dst{c.x - w * pv.x, c.y - h * (1 - pv.y), w, h};
    // Wholly outside the view: nothing to draw. A rotated sprite is bounded by the circle about
    // its pivot through its farthest corner.
    if (angle == 0) {
        if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= view.drawable.x ||
            dst.y >= view.drawable.y) {
            ++stats_.culled;
            return;
        }
    } else {
        // The farthest corner is found from the longer side of the pivot on each axis: 100 by 40
        // about the centre gives 50 and 20, a reach of about 54.
        float rx = std::max(pv.x, 1 - pv.x) * w, ry = std::max(pv.y, 1 - pv.y) * h;
        float reach = std::sqrt(rx * rx + ry * ry);
        if (c.x + reach <= 0 || c.y + reach <= 0 || c.x - reach >= view.drawable.x ||
            c.y - reach >= view.drawable.y) {
            ++stats_.culled;
            return;
        }
    }
    const int level = img.levelFor(w, h);
    SDL_Texture* t = texture(img, level);
    if (!t) return;
    ++stats_.sprites;
    if (angle == 0 && flip == 0) {
        drawUpright(img, level, t, dst, view.drawable, color, additive);
    } else {
        // Rotated or mirrored: two textured triangles, one batched call on every renderer (the
        // software renderer would otherwise rotate a smoothed copy of the whole texture per copy).
        prepare(t, color, additive);
        const float cs = std::cos(angle * kDeg2Rad), sn = std::sin(angle * kDeg2Rad);
        const SDL_Color col{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
        // Mirroring swaps the texture coordinates and leaves the corners where they are, so the
        // triangles keep their shape.
        const float u0 = flipX ? 1.0f : 0.0f, v0 = flipY ? 1.0f : 0.0f;
        // Corners around the pivot in pixels (y down): top-left, top-right, bottom-right,
        // bottom-left. Counter-clockwise in the world is clockwise in y-down pixels.
        const float xs[4] = {-w * pv.x, w * (1 - pv.x), w * (1 - pv.x), -w * pv.x};
        const float ys[4] = {-h * (1 - pv.y), -h * (1 - pv.y), h * pv.y, h * pv.y};
        const float us[4] = {u0, 1 - u0, 1 - u0, u0}, vs[4] = {v0, v0, 1 - v0, 1 - v0};
        SDL_Vertex q[4];
        // The signs turn counter-clockwise on screen: at 90 degrees a corner at (w, 0) moves to
        // (0, -w), which is up.
        for (int i = 0; i < 4; ++i)
            q[i] = {{c.x + xs[i] * cs + ys[i] * sn, c.y - xs[i] * sn + ys[i] * cs}, col, {us[i], vs[i]}};
        static const int quad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl_, t, q, 4, quad, 6);
    }
}

// Draws an unrotated, unmirrored sprite, cutting it to the view first and then choosing between a
// ready scaled copy and a plain scaled draw. The texture must be the one for the given level,
// since the texel arithmetic uses its size.
void Renderer2D::drawUpright(const SpriteImage& img, int level, SDL_Texture* t, SDL_FRect dst, Vec2 drawable,
                             Color color, bool additive) {
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    SDL_Rect src{0, 0, tw, th};
    // A sprite much bigger than the view (the game's backdrop is sixty units across) draws only
    // the texels that land on screen: the renderer would otherwise scale the whole texture.
    bool clipped = false;
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > drawable.x || dst.y + dst.h > drawable.y) {
        // Screen pixels per texel. With 400 texels drawn 1200 wide from x = -300 in a view 600
        // wide, the scale is 3 and texels 100 to 300 remain, drawn from 0 to 600.
        const float kx = dst.w / static_cast<float>(tw), ky = dst.h / static_cast<float>(th);
        int x0 = std::max(0, static_cast<int>(std::floor(-dst.x / kx)));
        int y0 = std::max(0, static_cast<int>(std::floor(-dst.y / ky)));
        int x1 = std::min(tw, static_cast<int>(std::ceil((drawable.x - dst.x) / kx)));
        int y1 = std::min(th, static_cast<int>(std::ceil((drawable.y - dst.y) / ky)));
        if (x1 <= x0 || y1 <= y0) return;
        // Floor and ceil keep partly visible texels whole. If that leaves the full texture, the
        // sprite counts as unclipped and may still use a scaled copy.
        if (x1 - x0 < tw || y1 - y0 < th) {
            src = {x0, y0, x1 - x0, y1 - y0};
            dst = {dst.x + x0 * kx, dst.y + y0 * ky, src.w * kx, src.h * ky};
            clipped = true;
        }
    }
    // The software renderer rescales a texture on every copy: a sprite drawn at the same size
    // frame after frame is scaled once into a copy of that size and then copied texel for texel.
    if (software_ && !clipped) {
        int iw = std::max(1, static_cast<int>(dst.w)), ih = std::max(1, static_cast<int>(dst.h));
        // A texture already at the wanted size needs no copy, and the limit of twice the view
        // bounds the memory one copy can take.
        if ((iw != tw || ih != th) && static_cast<float>(iw) * static_cast<float>(ih) >= kScaledCopyMinArea &&
            iw <= drawable.x * 2 && ih <= drawable.y * 2) {
            if (SDL_Texture* scaled = scaledCopy(img, level, iw, ih)) {
                prepare(scaled, color, additive);
                SDL_FRect d{dst.x, dst.y, static_cast<float>(iw), static_cast<float>(ih)};
                SDL_RenderCopyF(sdl_, scaled, nullptr, &d);
                return;
            }
        }
    }
    prepare(t, color, additive);
    SDL_RenderCopyF(sdl_, t, clipped ? &src : nullptr, &dst);
}

// Returns a copy scaled to exactly w by h, or null while there is none, in which case the caller
// draws the ordinary texture. Asked first in frame 10, it returns null; asked again in frame 11,
// it makes the copy.
SDL_Texture* Renderer2D::scaledCopy(const SpriteImage& img, int level, int w, int h) {
    auto [it, inserted] = scaled_.try_emplace(ScaledKey{&img, level, w, h});
    ScaledEntry& e = it->second;
    if (inserted || e.version != img.version) {
        // Changed pixels start the wait over, so an image that changes every frame doesn't get a
        // copy made each time.
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = {img.version, frame_, frame_, nullptr};
        return nullptr;
    }
    // Worth a copy once the size holds still: asked in an earlier frame and again in the next.
    const bool steady = e.firstAsked < frame_ && e.lastUsed + 1 >= frame_;
    // Must come after the steadiness test, which needs the previous frame of use.
    e.lastUsed = frame_;
    if (e.texture || !steady) return e.texture;
    int sw = img.width, sh = img.height;
    const uint32_t* px = img.pixels.data();
    if (level > 0) {
        const auto& l = img.level(level);
        sw = l.width, sh = l.height, px = l.pixels.data();
    }
    // This surface borrows the image's pixels instead of copying them; they are only read, and
    // freeing the surface leaves them alone.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px), sw, sh, 32, sw * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
        e.texture = SDL_CreateTextureFromSurface(sdl_, to);
        if (e.texture) SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        ++stats_.scaledCopiesMade;
    }
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    return e.texture;
}

void Renderer2D::evictScaledCopies() {
    // Sizes not drawn for a couple of seconds go (a sprite that grows makes a copy per size it
    // holds still at).
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // Tested every 60 frames: a copy last used in frame 100 survives the check at 180 and goes
        // at 240.
        if (it->second.lastUsed + 120 < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

// Vertices are already in pixels and carry their own colour. Without a sprite, or when its texture
// can't be made, the triangles are filled with those colours alone.
void Renderer2D::drawTriangles(const SpriteImage* sprite, const SDL_Vertex* v, int n, const int* idx, int ni,
                               bool additive, int level) {
    if (n < 3) return;
    SDL_Texture* t = sprite ? texture(*sprite, level) : nullptr;
    if (t) {
        // White leaves the vertex colours as they are; a tint here would be multiplied in as well.
        prepare(t, Color::white(), additive);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(sdl_, t, v, n, idx, ni);
}

// ---- UI painting (window units in, pixels out)

void Renderer2D::fillSprite(const SpriteImage* sprite, const Rect& r, const Rect& uv, Color c, bool additive) {
    const float k = pixelRatio_;
    SDL_FRect dst{r.x * k, r.y * k, r.w * k, r.h * k};
    if (dst.w <= 0 || dst.h <= 0 || uv.w <= 0 || uv.h <= 0) return;
    if (!sprite) {
        SDL_SetRenderDrawBlendMode(sdl_, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
        SDL_RenderFillRectF(sdl_, &dst);
        return;
    }
    // The level depends on the size the whole sprite would have: a quarter of its width drawn 100
    // pixels wide counts as 400.
    int level = sprite->levelFor(dst.w / uv.w, dst.h / uv.h);
    SDL_Texture* t = texture(*sprite, level);
    if (!t) return;
    prepare(t, c, additive);
    bool whole = uv.x <= 0 && uv.y <= 0 && uv.w >= 1 && uv.h >= 1;
    if (whole) {
        SDL_RenderCopyF(sdl_, t, nullptr, &dst);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // Texel positions come from the chosen level's own size, and a very thin part still covers at
    // least one texel.
    SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                 std::max(1, static_cast<int>(std::lround(uv.w * tw))), std::max(1, static_cast<int>(std::lround(uv.h * th)))};
    SDL_RenderCopyF(sdl_, t, &src, &dst);
}

void Renderer2D::fillSliced(const SpriteImage& s, const Rect& r, float borderScale, Color c, bool additive) {
    // Uses the full-size level because the borders are given in its pixels.
    SDL_Texture* t = texture(s, 0);
    if (!t) return;
    prepare(t, c, additive);
    const float k = pixelRatio_;
    float x = r.x * k, y = r.y * k, w = r.w * k, h = r.h * k;
    if (w <= 0 || h <= 0) return;
    // Source borders in pixels: left, bottom, right, top (the texture's rows run top down).
    int L = s.border[0], B = s.border[1], R = s.border[2], T = s.border[3];
    float bs = borderScale * k;
    float l = L * bs, b = B * bs, rr = R * bs, tp = T * bs;
    // Corners shrink together when the rectangle is smaller than they are.
    float fx = (l + rr) > w ? w / (l + rr) : 1, fy = (b + tp) > h ? h / (b + tp) : 1;
    // One factor for both axes keeps the corners' proportions: two borders of 20 in a width of 30
    // give 0.75, so each becomes 15 and the middle column vanishes.
    float f = std::min(fx, fy);
    l *= f, b *= f, rr *= f, tp *= f;
    const int sx[4] = {0, L, s.width - R, s.width};
    const int sy[4] = {0, T, s.height - B, s.height};
    // The nine pieces meet on whole pixels: renderers round each rectangle on its own, and
    // fractional edges would leave hairline gaps (or double-blended seams) between the pieces.
    const int dx[4] = {int(std::lround(x)), int(std::lround(x + l)), int(std::lround(x + w - rr)),
                       int(std::lround(x + w))};
    const int dy[4] = {int(std::lround(y)), int(std::lround(y + tp)), int(std::lround(y + h - b)),
                       int(std::lround(y + h))};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Missing borders and squeezed-out middles leave empty pieces, which are skipped.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopy(sdl_, t, &src, &dst);
        }
    }
}

// Points are in window units. The uvs are read for each point even without a sprite, so both
// arrays need count entries.
void Renderer2D::fillPolygon(const SpriteImage* sprite, const Vec2* pts, const Vec2* uvs, int count, Color c,
                             bool additive) {
    if (count < 3) return;
    const float k = pixelRatio_;
    SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    uiVerts_.clear();
    uiIndices_.clear();
    for (int i = 0; i < count; ++i) uiVerts_.push_back({{pts[i].x * k, pts[i].y * k}, col, {uvs[i].x, uvs[i].y}});
    // A fan around the first point: four points give 0 1 2 and 0 2 3. It fills the outline
    // correctly when it is convex.
    for (int i = 1; i + 1 < count; ++i) uiIndices_.insert(uiIndices_.end(), {0, i, i + 1});
    // Triangles may be sampled by nearest texel (the software renderer does): a level close to the
    // drawn size keeps the sprite's own antialiased edges instead of skipping texels.
    int level = 0;
    if (sprite) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
        for (int i = 0; i < count; ++i) {
            x0 = std::min(x0, pts[i].x), x1 = std::max(x1, pts[i].x);
            y0 = std::min(y0, pts[i].y), y1 = std::max(y1, pts[i].y);
            u0 = std::min(u0, uvs[i].x), u1 = std::max(u1, uvs[i].x);
            v0 = std::min(v0, uvs[i].y), v1 = std::max(v1, uvs[i].y);
        }
        // Dividing by the uv range gives the size of the whole sprite as drawn; a range close to
        // zero would blow that up, so level 0 stays.
        if (u1 - u0 > 1e-3f && v1 - v0 > 1e-3f)
            level = sprite->levelFor((x1 - x0) * k / (u1 - u0), (y1 - y0) * k / (v1 - v0));
    }
    drawTriangles(sprite, uiVerts_.data(), count, uiIndices_.data(), static_cast<int>(uiIndices_.size()), additive,
                  level);
}

// Finds or renders a string and returns null when there is nothing to draw. The colour isn't part
// of the key: glyphs are rendered white and tinted when drawn, so a change of colour reuses the
// texture.
const Renderer2D::TextEntry* Renderer2D::textTexture(std::string_view text, int px, bool bold, int wrapPx, int align) {
    uint64_t h = hashText(text, px, bold, wrapPx, align);
    auto it = texts_.find(h);
    if (it != texts_.end()) {
        TextEntry& e = it->second;
        if (e.px == px && e.bold == bold && e.wrapPx == wrapPx && e.align == align && e.text == text) {
            e.lastUsed = frame_;
            return e.texture ? &e : nullptr;
        }
        // Same hash but different text or settings: the old entry gives up its slot to the new
        // one.
        if (e.texture) SDL_DestroyTexture(e.texture);
        texts_.erase(it);
    }
    TTF_Font* f = fonts_.font(px, bold);
    // A missing font isn't remembered, so the next call asks for it again.
    if (!f) return nullptr;
    TextEntry e;
    e.text = std::string(text);
    e.px = px, e.bold = bold, e.wrapPx = wrapPx, e.align = align, e.lastUsed = frame_;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surf = nullptr;
    // The plain call draws a single line, so text with line breaks takes the wrapped one; a width
    // of 0 there breaks at newlines only. Alignment is a setting on the font, so it is set before
    // each wrapped render.
    if (wrapPx > 0 || e.text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                              : (align == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT));
        surf = TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), white, static_cast<Uint32>(wrapPx));
    } else {
        surf = TTF_RenderUTF8_Blended(f, e.text.c_str(), white);
    }
    if (surf) {
        e.texture = SDL_CreateTextureFromSurface(sdl_, surf);
        e.w = surf->w;
        e.h = surf->h;
        SDL_FreeSurface(surf);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    // A failed render is remembered too, so it isn't retried every frame.
    auto& slot = texts_[h] = std::move(e);
    return slot.texture ? &slot : nullptr;
}

void Renderer2D::evictTexts() {
    // Strings not drawn for a couple of seconds go (a score counter makes a new one every change).
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + 120 < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer2D::drawText(const TextRun& run) {
    const float k = pixelRatio_;
    int px = static_cast<int>(std::lround(run.size * k));
    if (px < 3) return;
    // The alignment counts through three columns, row by row: 5 gives column 2 (right) and row 1
    // (middle).
    int hAlign = static_cast<int>(run.align) % 3, vAlign = static_cast<int>(run.align) / 3;
    // At least 1, because 0 means no wrapping.
    int wrapPx = run.wrap ? std::max(1, static_cast<int>(run.rect.w * k)) : 0;
    const TextEntry* e = run.text.empty() ? nullptr : textTexture(run.text, px, run.bold, wrapPx, hAlign);
    float w = e ? static_cast<float>(e->w) : 0;
    float h = e ? static_cast<float>(e->h) : 0;
    // Empty or unrendered text still shows a caret, whose height then comes from the font, or from
    // the size if there is no font.
    if (!e) {
        if (!run.caret) return;
        TTF_Font* f = fonts_.font(px, run.bold);
        h = f ? static_cast<float>(TTF_FontHeight(f)) : px * 1.2f;
    }
    float rx = run.rect.x * k, ry = run.rect.y * k, rw = run.rect.w * k, rh = run.rect.h * k;
    // Whole pixels keep the glyphs sharp.
    float x = std::round(hAlign == 0 ? rx : (hAlign == 1 ? rx + (rw - w) * 0.5f : rx + rw - w));
    float y = std::round(vAlign == 0 ? ry : (vAlign == 1 ? ry + (rh - h) * 0.5f : ry + rh - h));
    if (e) {
        prepare(e->texture, run.color, false);
        SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(sdl_, e->texture, nullptr, &dst);
    }
    if (run.caret) {
        // The caret is about a fourteenth of the text size and at least one pixel wide: at 28
        // pixels it is 2 wide and starts 2 after the text.
        float cw = std::max(1.0f, std::round(px / 14.0f));
        SDL_FRect bar{x + w + cw, y + h * 0.12f, cw, h * 0.76f};
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, channel(run.color.r), channel(run.color.g), channel(run.color.b),
                               channel(run.color.a));
        SDL_RenderFillRectF(sdl_, &bar);
    }
}

}  // namespace engine
