/*
 * Builds a fixed showcase scene that exercises sprites, lines, particles, a CPU-painted render
 * target and the UI widgets together. Small helpers create an object, place it and attach one
 * component, and the builder calls them from the backdrop forward to the canvas. The render target
 * is painted first and then shown twice through its sprite path, once in the world and once in the
 * minimap. Positions and colours are literals or come from a fixed seed, so each build lays out
 * the same picture.
 */
#include "engine/render/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

const Color kCyan{0.35f, 0.9f, 1.0f, 1};
const Color kMagenta{1.0f, 0.35f, 0.85f, 1};
const Color kAmber{1.0f, 0.62f, 0.2f, 1};
const Color kPanel{0.06f, 0.09f, 0.18f, 0.86f};

SpriteRenderer* sprite(World& w, const char* name, const char* path, Vec2 pos, float scale, Color c, bool additive,
                       const char* layer = "Default", int order = 0, float rotation = 0) {
    GameObject* o = w.createObject(name);
    o->transform().setPosition(Vec3(pos, 0));
    o->transform().setLocalScale({scale, scale, 1});
    o->transform().setRotation(rotation);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = {path};
    r->color = c;
    r->additive = additive;
    r->sortingLayer = layer;
    r->orderInLayer = order;
    return r;
}

// Anchor and pivot share one point, so pos is the offset from that point of the parent to the same
// point of the widget. With anchor {1, 1}, a pos of {-40, -40} leaves 40 units free at the right
// and at the top.
GameObject* ui(World& w, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = w.createObject(name, parent);
    UIRect::of(*o).anchorAt(anchor, pos, size);
    return o;
}

Image* image(GameObject* o, const char* path, Color c) {
    auto* img = o->addComponent<Image>();
    // A null path leaves the image's default sprite in place.
    if (path) img->sprite = {path};
    img->color = c;
    return img;
}

Text* text(World& w, GameObject* parent, const char* name, std::string s, float size, bool bold, Color c,
           TextAlign align = TextAlign::MiddleCenter) {
    GameObject* o = w.createObject(name, parent);
    // The text fills its parent, so the parent's size sets the box and align places the text
    // within it.
    UIRect::of(*o).stretch();
    auto* t = o->addComponent<Text>();
    t->text = std::move(s);
    t->fontSize = size;
    t->bold = bold;
    t->color = c;
    t->alignment = align;
    return t;
}

// A round button: a dark disc, a thin lit rim and a white icon.
Button* roundButton(World& w, GameObject* parent, const char* name, const char* icon, Vec2 anchor, Vec2 pos,
                    float size) {
    GameObject* o = ui(w, parent, name, anchor, pos, {size, size});
    image(o, "sprites/disc", {0.1f, 0.15f, 0.3f, 0.92f});
    auto* b = o->addComponent<Button>();
    GameObject* rim = w.createObject("Rim", o);
    UIRect::of(*rim).stretch();
    // Rim and icon are no raycast targets, so the pointer meets the disc, which sits on the same
    // object as the Button.
    image(rim, "sprites/ring-thin", {kCyan.r, kCyan.g, kCyan.b, 0.75f})->raycastTarget = false;
    GameObject* ic = w.createObject("Icon", o);
    // Insets of 24% on each side leave the icon 52% of the button: 72.8 units for a size of 140.
    UIRect::of(*ic).stretch(size * 0.24f, size * 0.24f, size * 0.24f, size * 0.24f);
    image(ic, icon, Color::white())->raycastTarget = false;
    return b;
}

// The CPU pass behind dark sectors: darkness everywhere except round clearings, with a soft rim.
Color darkSector(Vec2 uv, const Material& m) {
    // The second argument is the fallback; the demo's material sets both values itself.
    float dark = m.getFloat("darkness", 0.85f);
    float soft = m.getFloat("softness", 0.08f);
    float clear = 0;
    for (const Vec4& hole : m.getVectorArray("clearings")) {
        // Distance in uv units from the clearing's centre (x, y); z is its radius.
        float d = std::sqrt((uv.x - hole.x) * (uv.x - hole.x) + (uv.y - hole.y) * (uv.y - hole.y));
        // Full clearing up to radius minus soft, none from the radius outward. With radius 0.22
        // and soft 0.12, a distance of 0.10 gives 1, 0.16 gives 0.5 and 0.22 gives 0.
        float t = clamp01((hole.z - d) / soft);
        // Taking the largest value rather than the sum merges overlapping clearings and keeps
        // clear within 0..1.
        clear = std::max(clear, t);
    }
    // A faint violet where light meets the dark.
    float rim = clear * (1 - clear) * 4;
    // rim is 0 in full light and full dark and peaks at 1 where clear is 0.5. With darkness 0.88,
    // alpha is 0.88 in the dark, 0.44 + 0.35 = 0.79 at that peak and 0 inside a clearing.
    return {0.25f * rim, 0.05f * rim, 0.4f * rim, dark * (1 - clear) + 0.35f * rim};
}

}  // namespace

void buildPresentationDemo(World& w) {
    // ---- camera
    GameObject* camObj = w.createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 0, -10});
    auto* cam = camObj->addComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = {0.02f, 0.03f, 0.08f, 1};

    // ---- backdrop: a scatter of faint stars and two large soft clouds of colour
    uint32_t seed = 12345;
    // A linear congruential generator; the unsigned arithmetic wraps at 32 bits by design. The
    // upper 24 bits divided by 2^24 give a value from 0 up to, but not including, 1, which a float
    // holds exactly.
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 90; ++i) {
        // Braces evaluate left to right, so x is drawn before y. Each star takes four draws in a
        // fixed order (x, y, scale, alpha); adding or moving a draw changes the whole scatter. The
        // ranges are x -10..10, y -6..6, scale 0.06..0.18 and alpha 0.25..0.75.
        Vec2 p{(rnd() - 0.5f) * 20, (rnd() - 0.5f) * 12};
        float s = 0.06f + rnd() * 0.12f;
        float a = 0.25f + rnd() * 0.5f;
        sprite(w, "Dust", "sprites/star-small", p, s, {0.8f, 0.88f, 1, a}, true, "Background");
    }
    sprite(w, "Nebula", "sprites/glow", {-3.5f, 2.5f}, 9, {0.35f, 0.15f, 0.6f, 0.35f}, true, "Background", 1);
    sprite(w, "Nebula", "sprites/glow", {4, -3}, 8, {0.05f, 0.35f, 0.5f, 0.3f}, true, "Background", 1);

    // ---- a dark sector drawn by a CPU pass into a render target
    static std::unique_ptr<RenderTarget> sector;
    // Held in a static because the sprite and the minimap image refer to it by path after this
    // function returns.
    sector = std::make_unique<RenderTarget>(128, 128, "rendertargets/demo-sector", 128.0f / 4.5f);
    Material mat("Dark Sector");
    mat.setFloat("darkness", 0.88f);
    mat.setFloat("softness", 0.12f);
    // Each entry is centre x, centre y and radius in uv units; darkSector doesn't read the fourth
    // number.
    mat.setVectorArray("clearings", {{0.35f, 0.55f, 0.22f, 0}, {0.7f, 0.3f, 0.16f, 0}});
    sector->blit(mat, darkSector);
    sprite(w, "Dark Sector", sector->spritePath().c_str(), {5.2f, 1.2f}, 1, Color::white(), false, "Default", -5);

    // ---- a starchart: stars joined by glowing lines
    const Vec2 stars[5] = {{-2.2f, 3.3f}, {-0.6f, 2.6f}, {1.1f, 3.4f}, {2.3f, 2.2f}, {3.6f, 3.2f}};
    auto* chart = w.createObject("Chart Line")->addComponent<LineRenderer>();
    // The line and the star sprites share one array, so moving a star moves its joint too.
    for (Vec2 s : stars) chart->points.push_back(Vec3(s));
    chart->width = 0.09f;
    chart->startColor = {kCyan.r, kCyan.g, kCyan.b, 0.9f};
    chart->endColor = {kMagenta.r, kMagenta.g, kMagenta.b, 0.9f};
    chart->additive = true;
    for (int i = 0; i < 5; ++i) {
        // i / 4 runs 0, 0.25, 0.5, 0.75, 1, so the first star is cyan and the last magenta,
        // matching the two ends of the line.
        Color c = Color::lerp(kCyan, kMagenta, i / 4.0f);
        sprite(w, "Star Glow", "sprites/glow", stars[i], 0.9f, {c.r, c.g, c.b, 0.55f}, true, "Default", 1);
        // The middle star is larger, and order 2 puts each star over its glow at order 1.
        sprite(w, "Star", "sprites/star-large", stars[i], i == 2 ? 0.75f : 0.5f, Color::white(), true, "Default", 2);
    }

    // ---- the figure: a bright core inside a glow, its ring, and the chevron of its next dash
    sprite(w, "Figure Glow", "sprites/glow", {0, 0}, 2.4f, {kCyan.r, kCyan.g, kCyan.b, 0.8f}, true, "Foreground");
    sprite(w, "Figure Ring", "sprites/ring", {0, 0}, 0.9f, {kCyan.r, kCyan.g, kCyan.b, 0.9f}, true, "Foreground", 1);
    sprite(w, "Figure Core", "sprites/disc", {0, 0}, 0.42f, Color::white(), false, "Foreground", 2);
    sprite(w, "Dash Chevron", "sprites/chevron", {0.95f, 0.95f}, 0.4f, {1, 1, 1, 0.85f}, true, "Foreground", 3, -45);
    auto* trail = w.createObject("Dash Trail")->addComponent<LineRenderer>();
    // The last point is the figure's position. Width and alpha both grow towards it, so the far
    // end thins out to nothing.
    trail->points = {{-2.6f, -1.6f, 0}, {-1.2f, -0.7f, 0}, {0, 0, 0}};
    trail->width = 0.05f;
    trail->endWidth = 0.3f;
    trail->startColor = {kCyan.r, kCyan.g, kCyan.b, 0};
    trail->endColor = {kCyan.r, kCyan.g, kCyan.b, 0.8f};
    trail->additive = true;

    // ---- enemies
    struct Foe {
        const char* shape;
        Vec2 pos;
        float size, rot;
        Color c;
    };
    const Foe foes[] = {
        {"sprites/hexagon", {-1.8f, 0.9f}, 0.8f, 10, {1, 0.32f, 0.3f, 1}},
        {"sprites/spiky-ring", {1.9f, -0.6f}, 1.0f, 0, kMagenta},
        {"sprites/triangle", {-1.1f, -2.4f}, 0.7f, 20, kAmber},
        {"sprites/diamond", {2.2f, 1.0f}, 0.6f, 0, {0.5f, 1, 0.55f, 1}},
        {"sprites/square", {-5.5f, -0.5f}, 0.7f, 30, {1, 0.85f, 0.3f, 1}},
        {"sprites/target", {6.5f, -2.5f}, 0.9f, 0, kCyan},
    };
    for (const Foe& f : foes) {
        // The glow takes the default order 0, below the body at 1, and is 2.2 times its size: 1.76
        // for the hexagon's 0.8.
        sprite(w, "Enemy Glow", "sprites/glow", f.pos, f.size * 2.2f, {f.c.r, f.c.g, f.c.b, 0.45f}, true);
        sprite(w, "Enemy", f.shape, f.pos, f.size, f.c, false, "Default", 1, f.rot);
    }

    // ---- a burst of sparks where something was just hit
    GameObject* sparks = w.createObject("Sparks");
    // The same position as the spiky ring in foes; change the two together.
    sparks->transform().setPosition({1.9f, -0.6f, 0});
    auto* burst = sparks->addComponent<ParticleBurst>();
    burst->count = 48;
    burst->speedMin = 1.5f;
    burst->speedMax = 4.5f;
    burst->lifetimeMin = 0.6f;
    burst->lifetimeMax = 1.1f;
    burst->startSize = 0.28f;
    burst->endSize = 0.04f;
    burst->startColor = {1, 0.8f, 1, 1};
    // Alpha ends at 0, so a spark fades out instead of vanishing at once.
    burst->endColor = {kMagenta.r, kMagenta.g, kMagenta.b, 0};
    burst->sortingLayer = "Foreground";

    // ---- the canvas
    GameObject* canvasObj = w.createObject("Canvas");
    auto* canvas = canvasObj->addComponent<Canvas>();
    // The sizes and offsets below are chosen for a portrait canvas of 1080 by 1920 units.
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;

    // Score at the top, large and small text.
    GameObject* top = ui(w, canvasObj, "Score", {0.5f, 1}, {0, -40}, {700, 190});
    text(w, top, "Value", "12,480", 110, true, Color::white(), TextAlign::UpperCenter);
    GameObject* best = ui(w, canvasObj, "Best", {0.5f, 1}, {0, -165}, {700, 60});
    text(w, best, "Label", "BEST  20,115", 40, false, {0.7f, 0.85f, 1, 0.85f});

    roundButton(w, canvasObj, "Pause", "sprites/icon-pause", {0, 1}, {40, -40}, 140);
    roundButton(w, canvasObj, "Sound", "sprites/icon-sound-on", {1, 1}, {-40, -40}, 140);
    // Its right edge is at -200 and the sound button's left edge at -40 - 140 = -180, which leaves
    // a gap of 20.
    roundButton(w, canvasObj, "Muted", "sprites/icon-sound-off", {1, 1}, {-200, -40}, 140);

    // Energy bar: a sliced track with a filled, sliced bar inside it.
    GameObject* barBack = ui(w, canvasObj, "Energy", {0.5f, 1}, {0, -250}, {640, 44});
    image(barBack, "sprites/bar", {0.12f, 0.16f, 0.3f, 0.9f})->type = ImageType::Sliced;
    GameObject* barFill = w.createObject("Fill", barBack);
    // Insets of 6 leave the fill 628 by 32 inside the 640 by 44 track.
    UIRect::of(*barFill).stretch(6, 6, 6, 6);
    auto* fill = image(barFill, "sprites/bar", kCyan);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.65f;

    // A cooldown ring filled radially from the top.
    GameObject* cd = ui(w, canvasObj, "Cooldown", {0, 0}, {60, 330}, {150, 150});
    // The full ring at low alpha shows the part the amber one leaves open.
    image(cd, "sprites/ring", {1, 1, 1, 0.18f});
    GameObject* cdFill = w.createObject("Fill", cd);
    UIRect::of(*cdFill).stretch();
    auto* radial = image(cdFill, "sprites/ring", kAmber);
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = 2;
    // 0.7 of a full turn is 252 degrees.
    radial->fillAmount = 0.7f;
    GameObject* cdIcon = w.createObject("Icon", cd);
    UIRect::of(*cdIcon).stretch(42, 42, 42, 42);
    image(cdIcon, "sprites/icon-upgrade", Color::white());

    // The render target again, as a UI image in a framed minimap.
    GameObject* mini = ui(w, canvasObj, "Minimap", {1, 0}, {-60, 330}, {190, 190});
    image(mini, "sprites/panel", kPanel)->type = ImageType::Sliced;
    GameObject* miniImg = w.createObject("Sector", mini);
    UIRect::of(*miniImg).stretch(14, 14, 14, 14);
    // The path is the one the world sprite uses, so both show the same painted target.
    image(miniImg, sector->spritePath().c_str(), Color::white());
    GameObject* frame = w.createObject("Frame", mini);
    UIRect::of(*frame).stretch();
    image(frame, "sprites/panel-frame", {kCyan.r, kCyan.g, kCyan.b, 0.6f})->type = ImageType::Sliced;

    // A panel of menu buttons with a title and a name field.
    GameObject* panel = ui(w, canvasObj, "Menu", {0.5f, 0}, {0, 40}, {980, 270});
    image(panel, "sprites/panel", kPanel)->type = ImageType::Sliced;
    GameObject* title = ui(w, panel, "Title", {0, 1}, {40, -20}, {420, 60});
    text(w, title, "Text", "Upgrades", 46, true, Color::white(), TextAlign::MiddleLeft);
    const char* icons[] = {"sprites/icon-play", "sprites/icon-leaderboard", "sprites/icon-language", "sprites/icon-map",
                           "sprites/icon-back"};
    for (int i = 0; i < 5; ++i) {
        // Steps of 135 with buttons 120 wide leave gaps of 15. The last one starts at 40 + 4 * 135
        // = 580 and ends at 700, within the panel's 980.
        Button* b = roundButton(w, panel, "Menu Button", icons[i], {0, 0}, {40.0f + i * 135.0f, 30}, 120);
        if (i == 4) b->interactable = false;  // shows the disabled state
    }
    // Spans 500 to 940 across the panel, clear of the title, which ends at 460.
    GameObject* field = ui(w, panel, "Name", {1, 1}, {-40, -24}, {440, 76});
    image(field, "sprites/panel", {0.02f, 0.03f, 0.08f, 0.9f})->type = ImageType::Sliced;
    auto* input = field->addComponent<InputField>();
    // Counts code points, not bytes, so accented letters cost one each. It is set before the text
    // so that the limit already holds when the name arrives.
    input->characterLimit = 16;
    GameObject* fieldTextObj = w.createObject("Text", field);
    UIRect::of(*fieldTextObj).stretch(24, 0, 24, 0);
    auto* fieldText = fieldTextObj->addComponent<Text>();
    fieldText->fontSize = 36;
    fieldText->alignment = TextAlign::MiddleLeft;
    GameObject* phObj = w.createObject("Placeholder", field);
    // The same insets and font size as the text, so nothing shifts when the field swaps one for
    // the other.
    UIRect::of(*phObj).stretch(24, 0, 24, 0);
    auto* ph = phObj->addComponent<Text>();
    ph->text = "Enter your name";
    ph->fontSize = 36;
    ph->alignment = TextAlign::MiddleLeft;
    ph->color = {1, 1, 1, 0.4f};
    input->textComponent = fieldText;
    input->placeholder = ph;
    // Comes after both text components are wired, and fills the field without raising
    // onValueChanged.
    input->setTextWithoutNotify("Zoë Ångström");
}

}  // namespace engine
