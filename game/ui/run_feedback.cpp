/*
 * Turns a cue from the run into short sights and sounds. Signal finds the live component through
 * current and passes the cue to play, which picks a mix of ring, flash, shake, banner, popup and
 * HUD pulse. Those helpers mainly store a colour, a lifetime and a zeroed age; onUpdate then
 * advances the ages by real time and writes sizes, alphas and offsets to the scene objects. Rings
 * and popups are drawn from fixed pools built in onCreate, while the flash, banner, shake and
 * pulse have one slot each, so a new one replaces or yields to the one running.
 */
#include "game/ui/run_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/player/player.h"
#include "game/ui/ui_manager.h"

namespace dashlight {

RunFeedback* RunFeedback::current = nullptr;

namespace {

// Over the field, under the HUD: a flash tints the play, the HUD stays readable.
constexpr int kSortingOrder = 5;

const std::string& translated(const std::string& key) {
    const GameManager* gm = GameManager::GetGameManager;
    return Translate(gm ? gm->ActiveLocalization.get() : nullptr, key);
}

// Fast start, slow finish over t from 0 to 1: halfway through, t = 0.5 already gives 0.75.
float easeOut(float t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

// The switch has no default, so the empty string is reached only by a value outside the enum.
const char* RunFeedback::soundOf(Cue cue) {
    switch (cue) {
        case Cue::Hit:
            return "hit";
        case Cue::Damage:
            return "damage";
        case Cue::Kill:
            return "kill";
        case Cue::ComboTier:
            return "combo-tier";
        case Cue::LevelUp:
            return "level-up";
        case Cue::BossArrival:
            return "boss-arrival";
        case Cue::BossKill:
            return "boss-kill";
    }
    return "";
}

void RunFeedback::Signal(Cue cue, engine::Vec2 at, float value) {
    if (current) current->play(cue, at, value);
}

// With no player to ask, the cue plays at a default-constructed point. The zero value means a Hit
// sent this way shows no number.
void RunFeedback::Signal(Cue cue) {
    if (!current) return;
    engine::Vec2 at;
    if (const Player* p = Player::GetPlayer) at = p->transform().position().xy();
    current->play(cue, at, 0);
}

// Builds every object up front and inactive, as children of this one, so that a cue has nothing to
// create while the run is going.
void RunFeedback::onCreate() {
    current = this;
    engine::World& w = world();
    for (Ring& r : rings_) {
        engine::GameObject* o = w.createObject("Feedback Ring", &gameObject());
        auto* sprite = o->addComponent<engine::SpriteRenderer>();
        sprite->sprite = {"sprites/ring"};
        sprite->additive = true;
        sprite->sortingLayer = "Foreground";
        sprite->orderInLayer = 40;
        // For rings the active flag doubles as the "in use" mark: ring() sets it and onUpdate
        // clears it when the life is over.
        o->setActive(false);
        r.object = o;
    }

    engine::GameObject* canvasObject = w.createObject("Feedback Canvas", &gameObject());
    engine::UIRect::of(*canvasObject);
    auto* canvas = canvasObject->addComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;

    engine::GameObject* flash = w.createObject("Flash", canvasObject);
    engine::UIRect::of(*flash).stretch();
    auto* image = flash->addComponent<engine::Image>();
    image->sprite = {"sprites/white"};
    image->raycastTarget = false;
    flash->setActive(false);
    flash_ = image;

    engine::GameObject* banner = w.createObject("Banner", canvasObject);
    engine::UIRect::of(*banner).anchorAt({0.5f, 0.5f}, {0, 260}, {1000, 140});
    auto* bannerText = banner->addComponent<engine::Text>();
    bannerText->fontSize = 84;
    bannerText->bold = true;
    banner->setActive(false);
    banner_ = bannerText;

    for (Popup& p : popups_) {
        engine::GameObject* o = w.createObject("Score Popup", canvasObject);
        // Anchored to the canvas's top-left corner but pivoted at its own centre, so the position
        // onUpdate works out is where the middle of the number lands.
        engine::UIRect::of(*o).anchorAt({0, 1}, {}, {260, 70}).pivot = {0.5f, 0.5f};
        auto* t = o->addComponent<engine::Text>();
        t->fontSize = 52;
        t->bold = true;
        o->setActive(false);
        p.text = t;
    }
}

void RunFeedback::onDestroy() {
    // A later instance may have taken over current in its onCreate; clearing it unconditionally
    // would silence that one.
    if (current == this) current = nullptr;
    // onUpdate will not run again to bring the camera back, so a shake cut short would leave the
    // view off centre.
    if (engine::Camera* cam = engine::Camera::main(world())) cam->shakeOffset = {};
}

void RunFeedback::play(Cue cue, engine::Vec2 at, float value) {
    // The enum value is the index, so the array in the header must grow along with Cue.
    ++cuesShown[static_cast<size_t>(cue)];
    const float volume = cue == Cue::Hit ? 0.45f : cue == Cue::Kill ? 0.5f : 0.7f;
    if (cue != Cue::Damage) context().audio().playEffect(soundOf(cue), volume);
    const engine::Color white{1, 1, 1, 0.9f}, red{1.0f, 0.25f, 0.2f, 1}, gold{1.0f, 0.82f, 0.3f, 1},
        cyan{0.45f, 0.85f, 1.0f, 1};
    UIManager* hud = UIManager::GetUIManager;
    switch (cue) {
        case Cue::Hit:
            ring(at, white, 0.3f, 1.1f, 0.22f);
            // The score is rounded to the nearest whole number, 12.6 giving "+13"; a hit worth
            // nothing shows just the ring.
            if (value > 0) popup(at, "+" + std::to_string(static_cast<int>(std::lround(value))));
            break;
        case Cue::Damage:
            flash({0.9f, 0.1f, 0.08f, 0.32f}, 0.35f);
            shake(0.12f, 0.25f);
            // The one ring that closes in, from 1.4 down to 0.4; the others spread outward.
            ring(at, red, 1.4f, 0.4f, 0.3f);
            break;
        case Cue::Kill:
            ring(at, {1.0f, 0.55f, 0.3f, 1}, 0.5f, 2.2f, 0.45f);
            break;
        case Cue::ComboTier:
            ring(at, gold, 0.6f, 3.0f, 0.6f);
            if (hud && hud->ComboText) pulseHud(&hud->ComboText->gameObject());
            break;
        case Cue::LevelUp:
            flash({0.4f, 0.8f, 1.0f, 0.22f}, 0.4f);
            ring(at, cyan, 0.5f, 3.6f, 0.7f);
            if (hud && hud->ScoreImage) pulseHud(&hud->ScoreImage->gameObject());
            banner(translated("LEVEL UP"), cyan);
            break;
        case Cue::BossArrival:
            flash({0.8f, 0.05f, 0.15f, 0.3f}, 0.9f);
            shake(0.18f, 0.7f);
            ring(at, red, 0.8f, 4.5f, 0.9f);
            banner(translated("BOSS INCOMING"), red);
            break;
        case Cue::BossKill:
            flash({1.0f, 0.95f, 0.8f, 0.45f}, 0.6f);
            shake(0.2f, 0.5f);
            ring(at, gold, 0.8f, 6.0f, 0.9f);
            ring(at, white, 0.4f, 3.5f, 0.6f);
            banner(translated("BOSS DEFEATED"), gold);
            break;
    }
}

// Takes the slots in turn without looking for a free one, so a ninth ring started while eight are
// running cuts off the oldest. BossKill uses two slots at once.
void RunFeedback::ring(engine::Vec2 at, engine::Color c, float from, float to, float life) {
    Ring& r = rings_[nextRing_];
    nextRing_ = (nextRing_ + 1) % rings_.size();
    engine::GameObject* o = r.object.get();
    if (!o) return;
    r.age = 0;
    r.life = life;
    r.from = from;
    r.to = to;
    r.color = c;
    o->transform().setPosition(engine::Vec3(at, 0));
    o->setActive(true);
}

void RunFeedback::flash(engine::Color c, float life) {
    // A stronger flash wins over a fading one.
    if (flashLife_ > 0 && flashAge_ < flashLife_ && flashColor_.a * (1 - flashAge_ / flashLife_) > c.a)
        return;
    // Reached when the new alpha is at least what remains of the old flash. A BossKill flash (0.45
    // over 0.6 s) still has 0.375 after 0.1 s and keeps out a Damage flash of 0.32; after 0.3 s it
    // is down to 0.225 and gives way.
    flashColor_ = c;
    flashAge_ = 0;
    flashLife_ = life;
}

void RunFeedback::shake(float amplitude, float life) {
    // Compares the full starting amplitude, not the faded one, so a Damage jolt of 0.12 is ignored
    // for the whole 0.5 s of a BossKill shake of 0.2. An equal amplitude restarts the shake.
    if (shakeAge_ < shakeLife_ && shakeAmp_ > amplitude) return;
    shakeAmp_ = amplitude;
    shakeAge_ = 0;
    shakeLife_ = life;
    shakeDir_ = random_.onUnitCircle();
}

// Sets the text and restarts the clock; onUpdate switches the object on. A second banner replaces
// the first at once, with no queue.
void RunFeedback::banner(const std::string& text, engine::Color c) {
    if (engine::Text* t = banner_.get()) {
        t->setText(text);
        t->color = c;
    }
    bannerAge_ = 0;
    bannerLife_ = 1.4f;
}

void RunFeedback::popup(engine::Vec2 at, const std::string& text) {
    Popup& p = popups_[nextPopup_];
    nextPopup_ = (nextPopup_ + 1) % popups_.size();
    if (!p.text) return;
    p.text->setText(text);
    // Scattered by up to 0.2 world units so that quick hits on one spot don't stack their numbers
    // exactly.
    p.world = at + random_.insideUnitCircle() * 0.2f;
    p.age = 0;
    p.life = 0.7f;
}

void RunFeedback::pulseHud(engine::GameObject* widget) {
    // onUpdate scales a single widget, so one dropped in the middle of its pulse has to be put
    // back to normal size here or it would stay enlarged.
    if (engine::GameObject* old = pulsed_.get(); old && old != widget)
        old->transform().setLocalScale({1, 1, 1});
    pulsed_ = widget;
    pulseAge_ = 0;
}

void RunFeedback::onUpdate() {
    // Real time: the cues play out at their own pace in slow motion and under the pause alike.
    const float dt = static_cast<float>(world().time().unscaledDeltaTime);
    engine::Camera* cam = engine::Camera::main(world());
    const engine::Vec2 window = engine::UISystem::windowSizeOf(world());

    for (Ring& r : rings_) {
        engine::GameObject* o = r.object.get();
        if (!o || !o->activeSelf()) continue;
        r.age += dt;
        if (r.age >= r.life) {
            o->setActive(false);
            continue;
        }
        const float t = r.age / r.life;
        // The size eases out while the alpha falls evenly: a Kill ring (0.5 to 2.2) at half its
        // life is 0.5 + 1.7 * 0.75 = 1.775 across at half alpha.
        const float d = r.from + (r.to - r.from) * easeOut(t);
        if (auto* sprite = o->getComponent<engine::SpriteRenderer>()) {
            sprite->size = {d, d};
            engine::Color c = r.color;
            c.a *= 1 - t;
            sprite->color = c;
        }
    }

    if (engine::Image* img = flash_.get()) {
        flashAge_ += dt;
        const bool on = flashLife_ > 0 && flashAge_ < flashLife_;
        if (img->gameObject().activeSelf() != on) img->gameObject().setActive(on);
        if (on) {
            engine::Color c = flashColor_;
            c.a *= 1 - flashAge_ / flashLife_;
            img->color = c;
        }
    }

    if (engine::Text* t = banner_.get()) {
        bannerAge_ += dt;
        const bool on = bannerAge_ < bannerLife_;
        if (t->gameObject().activeSelf() != on) t->gameObject().setActive(on);
        if (on) {
            // In quickly with a little overshoot, hold, then fade.
            const float in = std::min(1.0f, bannerAge_ / 0.15f);
            // The sine term is zero at both ends of the 0.15 s entry and lifts the middle: the
            // scale runs from 0.6 through 0.95 at the halfway point, slightly past 1, and settles
            // at 1.
            const float s = 0.6f + 0.4f * in + 0.15f * std::sin(in * 3.14159f);
            t->gameObject().transform().setLocalScale({s, s, 1});
            // Full alpha until 0.4 s are left, so a 1.4 s banner begins to fade at 1.0 s and is at
            // half by 1.2 s.
            t->color.a = std::min(1.0f, (bannerLife_ - bannerAge_) / 0.4f);
        }
    }

    for (Popup& p : popups_) {
        engine::Text* t = p.text.get();
        if (!t) continue;
        p.age += dt;
        // Without a camera or a window width there is nowhere to place the number; it is hidden,
        // yet its age keeps running.
        const bool on = p.age < p.life && cam && window.x > 0;
        if (t->gameObject().activeSelf() != on) t->gameObject().setActive(on);
        if (!on) continue;
        // The number rises from where the hit was and fades.
        engine::Vec2 s = cam->worldToScreen(p.world, window);
        auto* canvas = t->gameObject().getComponentInParent<engine::Canvas>();
        const float scale = canvas ? canvas->scaleFor(window) : 1;
        if (scale <= 0) continue;
        // Pixels become canvas units by dividing by the scale, and y is negated because positions
        // below the top anchor are negative. At scale 2, a screen point (400, 300) gives (200,
        // -90) at age 0; the number then climbs 90 units a second.
        engine::UIRect::of(t->gameObject()).anchoredPosition = {s.x / scale,
                                                                -(s.y / scale) + 60 + 90 * p.age};
        t->color = {1, 1, 1, 1 - p.age / p.life};
    }

    if (engine::GameObject* w = pulsed_.get()) {
        pulseAge_ += dt;
        const float t = std::min(1.0f, pulseAge_ / 0.35f);
        // Jumps to 1.35 at once and shrinks back, reaching exactly 1 at t = 1, so the widget can
        // be let go below without another reset.
        const float s = 1 + 0.35f * (1 - t) * (1 - t);
        w->transform().setLocalScale({s, s, 1});
        if (t >= 1) pulsed_.reset();
    }

    if (cam) {
        shakeAge_ += dt;
        if (shakeAge_ < shakeLife_) {
            const float left = 1 - shakeAge_ / shakeLife_;
            const float wave = std::sin(shakeAge_ * 70.0f);
            // Swings along one fixed direction about 11 times a second, fading evenly to nothing.
            // Dividing by 5 ties the offset to the zoom: an orthographic size of 10 doubles it, so
            // the jolt looks equally strong on screen.
            cam->shakeOffset = shakeDir_ * (shakeAmp_ * left * wave) * (cam->orthographicSize / 5.0f);
        } else if (cam->shakeOffset.sqrLength() > 0) {
            // Removes what the last shaken frame left behind, then leaves the camera alone until
            // the next shake.
            cam->shakeOffset = {};
        }
    }
}

}  // namespace dashlight
