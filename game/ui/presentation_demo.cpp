#include "game/ui/presentation_demo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/context.h"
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

namespace dashlight {

using namespace engine;

namespace {

const Color kCyan{0.35f, 0.9f, 1.0f, 1};
const Color kMagenta{1.0f, 0.35f, 0.85f, 1};
const Color kAmber{1.0f, 0.62f, 0.2f, 1};
const Color kPanel{0.06f, 0.09f, 0.18f, 0.86f};

SpriteRenderer* sprite(World& w, const char* name, const char* path, Vec2 pos, float scale, Color c,
                       bool additive, const char* layer = "Default", int order = 0, float rotation = 0) {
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

GameObject* ui(World& w, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = w.createObject(name, parent);
    UIRect::of(*o).anchorAt(anchor, pos, size);
    return o;
}

Image* image(GameObject* o, const char* path, Color c) {
    auto* img = o->addComponent<Image>();
    if (path) img->sprite = {path};
    img->color = c;
    return img;
}

Text* text(World& w, GameObject* parent, const char* name, std::string s, float size, bool bold, Color c,
           TextAlign align = TextAlign::MiddleCenter) {
    GameObject* o = w.createObject(name, parent);
    UIRect::of(*o).stretch();
    auto* t = o->addComponent<Text>();
    t->text = std::move(s);
    t->fontSize = size;
    t->bold = bold;
    t->color = c;
    t->alignment = align;
    return t;
}

// A round button: a dark disc, a thin lit rim and a white icon. The icon shows the button's state
// (it dims when disabled, darkens while pressed).
Button* roundButton(World& w, GameObject* parent, const char* name, const char* icon, Vec2 anchor, Vec2 pos,
                    float size) {
    GameObject* o = ui(w, parent, name, anchor, pos, {size, size});
    image(o, "sprites/disc", {0.1f, 0.15f, 0.3f, 0.92f});
    auto* b = o->addComponent<Button>();
    GameObject* rim = w.createObject("Rim", o);
    UIRect::of(*rim).stretch();
    image(rim, "sprites/ring-thin", {kCyan.r, kCyan.g, kCyan.b, 0.75f})->raycastTarget = false;
    GameObject* ic = w.createObject("Icon", o);
    UIRect::of(*ic).stretch(size * 0.24f, size * 0.24f, size * 0.24f, size * 0.24f);
    Image* iconImage = image(ic, icon, Color::white());
    iconImage->raycastTarget = false;
    b->targetGraphic = iconImage;
    b->disabledColor = {0.55f, 0.6f, 0.7f, 0.35f};
    return b;
}

// A smooth value noise in 0..1, for ragged edges.
float valueNoise(Vec2 p) {
    auto hash = [](int x, int y) {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
    float fx = p.x - x0, fy = p.y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash(x0, y0), b = hash(x0 + 1, y0), c = hash(x0, y0 + 1), d = hash(x0 + 1, y0 + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// The CPU pass behind dark sectors: a ragged cloud of darkness that fades out before the edges of
// its target, with round clearings cut into it and a faint violet where light meets the dark.
Color darkSector(Vec2 uv, const Material& m) {
    float dark = m.getFloat("darkness", 0.85f);
    float soft = m.getFloat("softness", 0.08f);
    Vec2 q{uv.x * 2 - 1, uv.y * 2 - 1};
    float ragged =
        0.55f * valueNoise(q * 3 + Vec2(7.3f, 1.9f)) + 0.25f * valueNoise(q * 7 + Vec2(2.1f, 5.7f));
    float edge = clamp01((0.98f - std::sqrt(q.x * q.x + q.y * q.y) - ragged * 0.3f) / 0.35f);
    float body = edge * edge * (3 - 2 * edge);
    float clear = 0;
    for (const Vec4& hole : m.getVectorArray("clearings")) {
        float d = std::sqrt((uv.x - hole.x) * (uv.x - hole.x) + (uv.y - hole.y) * (uv.y - hole.y));
        clear = std::max(clear, clamp01((hole.z - d) / soft));
    }
    float rim = clear * (1 - clear) * 4 * body;
    float a = dark * body * (1 - clear);
    // Straight alpha: the colour of the dark itself is a deep violet-black.
    float r = 0.03f + 0.3f * rim, g = 0.01f + 0.06f * rim, b = 0.06f + 0.45f * rim;
    return {std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), std::min(1.0f, a + 0.08f * rim)};
}

// The demo's own random sequence, so every run places the dust and the hidden stars alike.
struct DemoRandom {
    uint32_t seed = 12345;
    float operator()() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
};

struct Foe {
    const char* shape;
    Vec2 pos;
    float size, rot;
    Color c;
};
const Foe kFoes[] = {
    {"sprites/hexagon", {-1.85f, -0.2f}, 0.8f, 10, {1, 0.32f, 0.3f, 1}},
    {"sprites/spiky-ring", {1.55f, -1.45f}, 0.95f, 0, kMagenta},
    {"sprites/triangle", {-0.75f, -1.8f}, 0.65f, 20, kAmber},
    {"sprites/diamond", {1.95f, 0.25f}, 0.6f, 0, {0.5f, 1, 0.55f, 1}},
    {"sprites/square", {-5.4f, -0.4f}, 0.7f, 30, {1, 0.85f, 0.3f, 1}},
    {"sprites/target", {-4.6f, 2.0f}, 0.9f, 0, kCyan},
    {"sprites/hexagon", {6.3f, -2.5f}, 0.6f, 0, {0.6f, 0.5f, 1, 1}},
};
// The enemy the sparks fly from: it was just hit.
const Foe& kHitFoe = kFoes[1];

void addCamera(World& w) {
    GameObject* camObj = w.createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 0, -10});
    auto* cam = camObj->addComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = {0.02f, 0.03f, 0.08f, 1};
}

// A scatter of faint stars and large soft clouds of colour.
void addBackdrop(World& w, DemoRandom& rnd) {
    for (int i = 0; i < 110; ++i) {
        Vec2 p{(rnd() - 0.5f) * 20, (rnd() - 0.5f) * 12};
        float s = 0.06f + rnd() * 0.12f;
        float a = 0.25f + rnd() * 0.5f;
        sprite(w, "Dust", "sprites/star-small", p, s, {0.8f, 0.88f, 1, a}, true, "Background");
    }
    sprite(w, "Nebula", "sprites/glow", {-3.5f, 2.0f}, 9, {0.35f, 0.15f, 0.6f, 0.35f}, true, "Background", 1);
    sprite(w, "Nebula", "sprites/glow", {3.5f, -3}, 8, {0.05f, 0.35f, 0.5f, 0.3f}, true, "Background", 1);
    sprite(w, "Nebula", "sprites/glow-soft", {0.5f, -0.5f}, 6, {0.1f, 0.2f, 0.45f, 0.25f}, true, "Background",
           1);
}

// A dark sector drawn by a CPU pass into a render target, over a few stars it hides.
std::unique_ptr<RenderTarget> addDarkSector(World& w, DemoRandom& rnd) {
    auto sector = std::make_unique<RenderTarget>(w.context().sprites(), 160, 160, "rendertargets/demo-sector",
                                                 160.0f / 3.6f);
    Material mat("Dark Sector");
    mat.setFloat("darkness", 0.92f);
    mat.setFloat("softness", 0.1f);
    mat.setVectorArray("clearings", {{0.38f, 0.58f, 0.17f, 0}, {0.66f, 0.33f, 0.12f, 0}});
    sector->blit(mat, darkSector);
    const Vec2 sectorAt{5.0f, 1.0f};
    for (int i = 0; i < 14; ++i) {
        Vec2 p = sectorAt + Vec2((rnd() - 0.5f) * 3.2f, (rnd() - 0.5f) * 3.2f);
        sprite(w, "Hidden Star", "sprites/star-small", p, 0.2f + rnd() * 0.2f, {1, 0.95f, 0.85f, 0.9f}, true,
               "Default", -6);
    }
    sprite(w, "Dark Sector", sector->spritePath().c_str(), sectorAt, 1, Color::white(), false, "Default", -5);
    return sector;
}

// A starchart: stars joined by glowing lines.
void addStarchart(World& w) {
    const Vec2 stars[5] = {{-2.3f, 1.0f}, {-1.2f, 1.9f}, {0.2f, 1.45f}, {1.3f, 2.1f}, {2.35f, 1.2f}};
    auto* chart = w.createObject("Chart Line")->addComponent<LineRenderer>();
    for (Vec2 s : stars) chart->points.push_back(Vec3(s));
    chart->width = 0.07f;
    chart->startColor = {kCyan.r, kCyan.g, kCyan.b, 0.8f};
    chart->endColor = {kMagenta.r, kMagenta.g, kMagenta.b, 0.8f};
    chart->additive = true;
    for (int i = 0; i < 5; ++i) {
        Color c = Color::lerp(kCyan, kMagenta, i / 4.0f);
        sprite(w, "Star Glow", "sprites/glow", stars[i], 0.9f, {c.r, c.g, c.b, 0.55f}, true, "Default", 1);
        sprite(w, "Star", i == 2 ? "sprites/star-large" : "sprites/star-small", stars[i],
               i == 2 ? 0.8f : 0.45f, Color::white(), true, "Default", 2);
    }
}

// The figure: a bright core inside a glow, its ring, its trail and the chevrons of its next dash.
void addFigure(World& w) {
    const Vec2 figure{0, -0.35f};
    sprite(w, "Figure Glow", "sprites/glow", figure, 2.4f, {kCyan.r, kCyan.g, kCyan.b, 0.8f}, true,
           "Foreground");
    sprite(w, "Figure Ring", "sprites/ring", figure, 0.9f, {kCyan.r, kCyan.g, kCyan.b, 0.9f}, true,
           "Foreground", 1);
    sprite(w, "Figure Core", "sprites/disc", figure, 0.42f, Color::white(), false, "Foreground", 2);
    auto* trail = w.createObject("Dash Trail")->addComponent<LineRenderer>();
    trail->points = {{-2.5f, -2.0f, 0}, {-1.3f, -1.25f, 0}, Vec3(figure)};
    trail->width = 0.04f;
    trail->endWidth = 0.3f;
    trail->startColor = {kCyan.r, kCyan.g, kCyan.b, 0};
    trail->endColor = {kCyan.r, kCyan.g, kCyan.b, 0.8f};
    trail->additive = true;
    const Vec2 ahead = Vec2(1.4f, 0.7f).normalized();
    const float aim = std::atan2(ahead.y, ahead.x) * kRad2Deg - 90;  // the chevron points up
    for (int i = 0; i < 3; ++i)
        sprite(w, "Dash Chevron", "sprites/chevron", figure + ahead * (0.9f + 0.38f * i), 0.44f,
               {kCyan.r, kCyan.g, kCyan.b, 0.9f - 0.25f * i}, true, "Foreground", 3, aim);
}

void addEnemies(World& w) {
    for (const Foe& f : kFoes) {
        sprite(w, "Enemy Glow", "sprites/glow", f.pos, f.size * 2.2f, {f.c.r, f.c.g, f.c.b, 0.45f}, true);
        sprite(w, "Enemy", f.shape, f.pos, f.size, f.c, false, "Default", 1, f.rot);
    }
}

// A burst of sparks where something was just hit.
void addSparks(World& w, Vec2 at) {
    GameObject* sparks = w.createObject("Sparks");
    sparks->transform().setPosition(Vec3(at));
    auto* burst = sparks->addComponent<ParticleBurst>();
    burst->count = 28;
    burst->speedMin = 1.2f;
    burst->speedMax = 4.0f;
    burst->lifetimeMin = 0.7f;
    burst->lifetimeMax = 1.3f;
    burst->startSize = 0.3f;
    burst->endSize = 0.1f;
    burst->startColor = {1, 0.85f, 1, 0.8f};
    burst->endColor = {kMagenta.r, kMagenta.g, kMagenta.b, 0};
    burst->sortingLayer = "Foreground";
}

GameObject* addCanvas(World& w) {
    GameObject* canvasObj = w.createObject("Canvas");
    auto* canvas = canvasObj->addComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    return canvasObj;
}

// Score at the top, large and small text, and the round buttons in the corners.
void addScoreAndCorners(World& w, GameObject* canvasObj) {
    GameObject* top = ui(w, canvasObj, "Score", {0.5f, 1}, {0, -40}, {560, 150});
    text(w, top, "Value", "12,480", 110, true, Color::white(), TextAlign::UpperCenter);
    GameObject* best = ui(w, canvasObj, "Best", {0.5f, 1}, {0, -165}, {700, 60});
    text(w, best, "Label", "BEST  20,115", 40, false, {0.7f, 0.85f, 1, 0.85f});

    roundButton(w, canvasObj, "Pause", "sprites/icon-pause", {0, 1}, {40, -40}, 140);
    roundButton(w, canvasObj, "Sound", "sprites/icon-sound-on", {1, 1}, {-40, -40}, 140);
    roundButton(w, canvasObj, "Muted", "sprites/icon-sound-off", {1, 1}, {-40, -200}, 140);
}

// Energy bar: a sliced track with a filled, sliced bar inside it.
void addEnergyBar(World& w, GameObject* canvasObj) {
    GameObject* barBack = ui(w, canvasObj, "Energy", {0.5f, 1}, {0, -250}, {640, 44});
    image(barBack, "sprites/bar", {0.12f, 0.16f, 0.3f, 0.9f})->type = ImageType::Sliced;
    GameObject* barFill = w.createObject("Fill", barBack);
    UIRect::of(*barFill).stretch(6, 6, 6, 6);
    auto* fill = image(barFill, "sprites/bar", kCyan);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.65f;
}

// A cooldown ring filled radially from the top.
void addCooldown(World& w, GameObject* canvasObj) {
    GameObject* cd = ui(w, canvasObj, "Cooldown", {0, 0}, {60, 330}, {150, 150});
    image(cd, "sprites/ring", {1, 1, 1, 0.18f});
    GameObject* cdFill = w.createObject("Fill", cd);
    UIRect::of(*cdFill).stretch();
    auto* radial = image(cdFill, "sprites/ring", kAmber);
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->fillAmount = 0.7f;
    GameObject* cdIcon = w.createObject("Icon", cd);
    UIRect::of(*cdIcon).stretch(42, 42, 42, 42);
    image(cdIcon, "sprites/icon-upgrade", Color::white());
}

// The render target again, as a UI image in a framed minimap.
void addMinimap(World& w, GameObject* canvasObj, const RenderTarget& sector) {
    GameObject* mini = ui(w, canvasObj, "Minimap", {1, 0}, {-60, 330}, {190, 190});
    image(mini, "sprites/panel", kPanel)->type = ImageType::Sliced;
    GameObject* miniImg = w.createObject("Sector", mini);
    UIRect::of(*miniImg).stretch(14, 14, 14, 14);
    image(miniImg, sector.spritePath().c_str(), Color::white());
    GameObject* frame = w.createObject("Frame", mini);
    UIRect::of(*frame).stretch();
    image(frame, "sprites/panel-frame", {kCyan.r, kCyan.g, kCyan.b, 0.6f})->type = ImageType::Sliced;
}

// A name field with its text and placeholder, holding a name with accents.
void addNameField(World& w, GameObject* panel) {
    GameObject* field = ui(w, panel, "Name", {1, 1}, {-40, -24}, {440, 76});
    image(field, "sprites/panel", {0.02f, 0.03f, 0.08f, 0.9f})->type = ImageType::Sliced;
    auto* input = field->addComponent<InputField>();
    input->characterLimit = 16;
    GameObject* fieldTextObj = w.createObject("Text", field);
    UIRect::of(*fieldTextObj).stretch(24, 0, 24, 0);
    auto* fieldText = fieldTextObj->addComponent<Text>();
    fieldText->fontSize = 36;
    fieldText->alignment = TextAlign::MiddleLeft;
    GameObject* phObj = w.createObject("Placeholder", field);
    UIRect::of(*phObj).stretch(24, 0, 24, 0);
    auto* ph = phObj->addComponent<Text>();
    ph->text = "Enter your name";
    ph->fontSize = 36;
    ph->alignment = TextAlign::MiddleLeft;
    ph->color = {1, 1, 1, 0.4f};
    input->textComponent = fieldText;
    input->placeholder = ph;
    input->setTextWithoutNotify("Zoë Ångström");
}

// A panel of menu buttons with a title and a name field.
void addMenuPanel(World& w, GameObject* canvasObj) {
    GameObject* panel = ui(w, canvasObj, "Menu", {0.5f, 0}, {0, 40}, {980, 270});
    image(panel, "sprites/panel", kPanel)->type = ImageType::Sliced;
    GameObject* title = ui(w, panel, "Title", {0, 1}, {40, -20}, {420, 60});
    text(w, title, "Text", "Upgrades", 46, true, Color::white(), TextAlign::MiddleLeft);
    const char* icons[] = {"sprites/icon-play", "sprites/icon-leaderboard", "sprites/icon-language",
                           "sprites/icon-map", "sprites/icon-back"};
    for (int i = 0; i < 5; ++i) {
        Button* b = roundButton(w, panel, "Menu Button", icons[i], {0, 0}, {40.0f + i * 135.0f, 30}, 120);
        if (i == 4) b->interactable = false;  // shows the disabled state
    }
    addNameField(w, panel);
}

// The canvas with every widget: texts, round buttons, a sliced bar, fills, the minimap and a menu.
void addCanvasWidgets(World& w, const RenderTarget& sector) {
    GameObject* canvasObj = addCanvas(w);
    addScoreAndCorners(w, canvasObj);
    addEnergyBar(w, canvasObj);
    addCooldown(w, canvasObj);
    addMinimap(w, canvasObj, sector);
    addMenuPanel(w, canvasObj);
}

}  // namespace

std::unique_ptr<RenderTarget> buildPresentationDemo(World& w) {
    // The world is laid out to read in both orientations: a 1280x720 window shows about 17.8 x 10
    // world units, a 720x1280 one 5.6 x 10, so the middle band holds everything that matters and
    // the wide view adds a little on each side, clear of the HUD.
    DemoRandom rnd;
    addCamera(w);
    addBackdrop(w, rnd);
    std::unique_ptr<RenderTarget> sector = addDarkSector(w, rnd);
    addStarchart(w);
    addFigure(w);
    addEnemies(w);
    addSparks(w, kHitFoe.pos);
    addCanvasWidgets(w, *sector);
    return sector;
}

PresentationDemo::PresentationDemo() = default;
PresentationDemo::~PresentationDemo() = default;

void PresentationDemo::onCreate() {
    sector_ = buildPresentationDemo(world());
}

void PresentationDemo::onUpdate() {
    if (world().time().time < nextBurst_) return;
    nextBurst_ += 0.4;
    for (ParticleBurst* b : world().findAll<ParticleBurst>()) b->emit();
}

}  // namespace dashlight
