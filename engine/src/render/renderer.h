#pragma once
// Draws a world on an SDL renderer: the main camera's background, every renderable sorted by layer
// and order, then the canvases. Sprite and text textures belong to one SDL_Renderer, so each
// renderer (the window's, the headless surface's) keeps its own cache; entries are made on first use
// and re-uploaded only when a sprite's pixels change.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;

namespace engine {

class World;
class Renderable;
struct SpriteImage;

// How world units map to drawable pixels this frame.
struct WorldView {
    Vec2 center;               // camera position
    float pixelsPerUnit = 1;   // drawable pixels per world unit
    Vec2 drawable;             // drawable size in pixels
    Vec2 toPixels(Vec2 world) const {
        return {drawable.x * 0.5f + (world.x - center.x) * pixelsPerUnit,
                drawable.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
};

class FontLibrary;

class Renderer2D : public UIPainter {
public:
    // Text is set in the faces of fonts.
    Renderer2D(SDL_Renderer* sdl, FontLibrary& fonts);
    ~Renderer2D() override;
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }

    // One frame into the current render target (not presented).
    void drawFrame(World& world, Vec2 windowSize, Vec2 drawableSize);
    // Lays the canvases out for this window size, as drawFrame does, without drawing.
    void layoutCanvases(World& world, Vec2 windowSize);
    // Forgets every texture (after the device lost them).
    void dropTextures();

    // ---- world drawing, used by the renderables
    // size is in world units, rotation in degrees counter-clockwise about the sprite's pivot.
    void drawWorldSprite(const SpriteImage& img, const WorldView& view, Vec2 position, Vec2 size, float rotation,
                         bool flipX, bool flipY, Color color, bool additive);
    // Triangles in drawable pixels; a null sprite draws untextured. level picks a halved copy of
    // the sprite (see SpriteImage::levelFor) for triangles drawn much smaller than the sprite.
    void drawTriangles(const SpriteImage* sprite, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, bool additive, int level = 0);
    // Scratch buffers the renderables may fill instead of allocating per frame.
    std::vector<SDL_Vertex>& scratchVertices() { return verts_; }
    std::vector<int>& scratchIndices() { return indices_; }

    // ---- UIPainter
    void fillSprite(const SpriteImage* sprite, const Rect& r, const Rect& uv, Color c, bool additive) override;
    void fillSliced(const SpriteImage& sprite, const Rect& r, float borderScale, Color c, bool additive) override;
    void fillPolygon(const SpriteImage* sprite, const Vec2* pts, const Vec2* uvs, int count, Color c,
                     bool additive) override;
    void drawText(const TextRun& run) override;

    SDL_Texture* texture(const SpriteImage& img, int level = 0);
    size_t textureCount() const;
    // What the last frame drew: world sprites drawn and left out (outside the view), and the
    // scaled copies it had to make.
    struct FrameStats {
        int sprites = 0, culled = 0, lines = 0, scaledCopiesMade = 0;
    };
    const FrameStats& frameStats() const { return stats_; }
    size_t scaledCopyCount() const { return scaled_.size(); }
    size_t textCount() const { return texts_.size(); }

private:
    struct TextureEntry {
        uint64_t version = 0;
        std::vector<SDL_Texture*> levels;
    };
    struct TextEntry {
        std::string text;
        int px = 0, wrapPx = 0, align = 0;
        bool bold = false;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    struct Item {
        int layer, order;
        float z;
        uint64_t serial;
        Renderable* r;
    };
    struct ScaledKey {
        const SpriteImage* img;
        int level, w, h;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const {
            return std::hash<const void*>()(k.img) ^ (static_cast<size_t>(k.level) * 0x9E3779B97F4A7C15ull) ^
                   (static_cast<size_t>(k.w) << 20) ^ static_cast<size_t>(k.h);
        }
    };
    struct ScaledEntry {
        uint64_t version = 0;
        uint64_t firstAsked = 0, lastUsed = 0;
        SDL_Texture* texture = nullptr;
    };
    // An unrotated sprite inside the view; big ones draw their visible part only.
    void drawUpright(const SpriteImage& img, int level, SDL_Texture* t, SDL_FRect dst, Vec2 drawable,
                     Color color, bool additive);
    // The software renderer's copy of a sprite level scaled to w×h, made the second frame in a row
    // it is asked for (null before, and when it cannot be made).
    SDL_Texture* scaledCopy(const SpriteImage& img, int level, int w, int h);
    void evictScaledCopies();
    const TextEntry* textTexture(std::string_view text, int px, bool bold, int wrapPx, int align);
    void evictTexts();
    void drawCanvases(World& world, Vec2 windowSize, bool worldSpace);

    SDL_Renderer* sdl_;
    FontLibrary& fonts_;
    std::unordered_map<const SpriteImage*, TextureEntry> textures_;
    std::unordered_map<uint64_t, TextEntry> texts_;
    std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaled_;
    FrameStats stats_;
    std::vector<Item> items_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<SDL_Vertex> uiVerts_;
    std::vector<int> uiIndices_;
    float pixelRatio_ = 1;  // drawable pixels per window unit
    bool software_ = false;  // drawing on the CPU (headless, or a window without a GPU)
    uint64_t frame_ = 0;
};

}  // namespace engine
