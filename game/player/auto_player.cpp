#include "game/player/auto_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/tutorial/player_tut.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/upgrades/chain_dash.h"

namespace dashlight {

namespace {

struct Obstacle {
    engine::Vec2 centre;
    float radius = 0;  // the enemy's collider plus the figure's
    bool hittable = false;
    bool spawned = false;
};

float figureRadius(const Player& player) {
    auto* c = player.gameObject().getComponent<engine::Collider>();
    return c ? c->worldRadius() : 0.25f;
}

// Distance from c to the segment a-b.
float segmentDistance(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    engine::Vec2 ab = b - a;
    float len2 = ab.sqrLength();
    float t = len2 > 0 ? std::clamp(engine::Vec2::dot(c - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return engine::Vec2::distance(a + ab * t, c);
}

struct Choice {
    engine::Vec2 point;
    float value = 0;
    float length = 0;
    bool found = false;
};

struct Star {
    engine::Vec2 centre;
    float radius;
};

// What the built-in player sees around the figure when it picks a dash.
struct Surroundings {
    engine::Vec2 p;  // where the figure stands
    float reach = 0;
    bool chain = false;  // mid-dash: only a chain dash may follow
    std::vector<Obstacle> enemies;
    std::vector<Star> stars;
    bool inside = false;  // the figure stands in a spawned enemy
    float nearestGap = 1e9f;

    // The clear space between a landing point and the nearest enemy.
    float clearance(engine::Vec2 l) const {
        float c = 1e9f;
        for (const Obstacle& o : enemies) c = std::min(c, engine::Vec2::distance(l, o.centre) - o.radius);
        return c;
    }
    bool onStar(engine::Vec2 l) const {
        for (const Star& s : stars)
            if (engine::Vec2::distance(l, s.centre) < s.radius * 0.8f) return true;
        return false;
    }
    // The enemies a dash to l cuts through without landing in them.
    int hitsAlong(engine::Vec2 l) const {
        int n = 0;
        for (const Obstacle& o : enemies)
            if (o.hittable && segmentDistance(p, l, o.centre) < o.radius * 0.9f &&
                engine::Vec2::distance(l, o.centre) > o.radius)
                ++n;
        return n;
    }
};

void gatherEnemies(engine::World& world, const Player& player, Surroundings& around) {
    const float rp = figureRadius(player);
    for (BasicEnemy* e : world.findAll<BasicEnemy>()) {
        auto* c = e->gameObject().getComponent<engine::Collider>();
        if (!c || !c->isActiveAndEnabled()) continue;
        Obstacle o;
        o.centre = c->worldCenter();
        o.radius = c->worldRadius() + rp;
        o.spawned = e->spawned;
        o.hittable = e->spawned && !e->onPlayer &&
                     (e->health != BasicEnemy::bigEnemyHealth || player.TitanSlayerFlag || e->IsBoss);
        float gap = engine::Vec2::distance(around.p, o.centre) - o.radius;
        if (o.spawned) {
            around.nearestGap = std::min(around.nearestGap, gap);
            if (gap < 0) around.inside = true;
        }
        around.enemies.push_back(o);
    }
}

// Stars count only outside a boss fight.
void gatherStars(engine::World& world, Surroundings& around) {
    for (engine::GameObject* s : world.findAllWithTag("Star")) {
        auto* c = s->getComponent<engine::Collider>();
        if (c && c->isActiveAndEnabled()) around.stars.push_back({c->worldCenter(), c->worldRadius()});
    }
}

// The best landing in reach: through as many enemies as can be hit, or onto a star.
template <class OnScreen>
Choice bestDash(const Surroundings& around, const Player& player, float landingMargin, OnScreen onScreen) {
    const engine::Vec2 p = around.p;
    const float reach = around.reach;
    Choice best;
    auto consider = [&](engine::Vec2 l, float bonus) {
        float len = engine::Vec2::distance(p, l);
        if (len > reach || len < 0.05f) return;
        if (around.clearance(l) < landingMargin || !onScreen(l)) return;
        int hits = around.hitsAlong(l);
        bool star = around.onStar(l);
        if (hits == 0 && !star) return;
        if (around.chain && hits == 0) return;
        float value = static_cast<float>(hits) + bonus;
        if (star && player.health < Player::maxHealth) value += player.health <= 2 ? 2.5f : 1.2f;
        if (star && hits == 0 && player.health >= Player::maxHealth) value = 0.1f;  // a free step
        if (!best.found || value > best.value + 1e-4f ||
            (std::abs(value - best.value) <= 1e-4f && len < best.length))
            best = {l, value, len, true};
    };

    // Through each enemy that can be hit, landing just beyond it or further along the same line.
    for (const Obstacle& o : around.enemies) {
        if (!o.hittable) continue;
        engine::Vec2 to = o.centre - p;
        float d = to.length();
        if (d - o.radius > reach) continue;
        for (float angle : {0.0f, 8.0f, -8.0f, 16.0f, -16.0f}) {
            engine::Vec2 dir = (d > 1e-4f ? to / d : engine::Vec2(0, 1)).rotated(angle);
            float through = d + o.radius + landingMargin + 0.05f;
            for (float len : {through, through + 0.6f, reach})
                if (len <= reach) consider(p + dir * len, 0);
        }
    }
    // Stars heal a landing and make a safe place to step to.
    for (const Star& s : around.stars) consider(s.centre, 0);
    return best;
}

// Crowded with nothing to hit: the clearest spot in reach; a miss costs less than standing in an
// enemy.
template <class OnScreen>
bool clearestStep(const Surroundings& around, OnScreen onScreen, engine::Vec2& target) {
    float bestClear = -1e9f;
    bool found = false;
    for (int i = 0; i < 24; ++i) {
        engine::Vec2 dir = engine::Vec2(0, 1).rotated(15.0f * static_cast<float>(i));
        for (float len : {around.reach * 0.98f, around.reach * 0.65f}) {
            engine::Vec2 l = around.p + dir * len;
            if (!onScreen(l)) continue;
            float c = around.clearance(l);
            if (c > bestClear) {
                bestClear = c;
                target = l;
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

const std::vector<std::string>& AutoPlayer::buttonNames() {
    static const std::vector<std::string> names{"PlayButton", "PlayAgainButton", "ContinueButton",
                                                "NextButton"};
    return names;
}

AutoPlayer* AutoPlayer::Attach(engine::World& world) {
    engine::GameObject* o = world.createObject("AutoPlayer");
    o->keepAcrossLoads();
    return o->addComponent<AutoPlayer>();
}

void AutoPlayer::onStart() {
    aim_.setSeed(engine::Random::global().seed() * 2654435761u + 17);
    startSequence(Play());
}

engine::Sequence AutoPlayer::Play() {
    // Decide after everything of the frame has moved (the camera included), so the tap converts
    // to the world the way the figure will convert it on the next frame.
    size_t loads = 0;
    for (;;) {
        co_await engine::endOfFrame();
        size_t now = world().scenes().history().size();
        if (now != loads) {
            loads = now;
            secondsSinceTap_ = 0;  // let a new screen settle before pressing anything
        }
        Decide();
        co_await engine::nextFrame();
    }
}

void AutoPlayer::Decide() {
    secondsSinceTap_ += world().time().unscaledDeltaTime;
    if (TutorialManager* tutorial = TutorialManager::GetTutorial; tutorial && playTutorial) {
        PlayTutorial(*tutorial);
        return;
    }
    Player* player = Player::GetPlayer;
    if (player && player->gameObject().activeInHierarchy() && player->health > 0) {
        PlayGame(*player);
        return;
    }
    if (PressButton()) return;
    // The loading screen waits for a touch; other screens without a button to press (a tutorial
    // page) get a slower poke in the middle. The game scene between runs is left alone.
    int scene = world().scenes().activeScene();
    if (scene == GameManager::GAMESCENE) return;
    float interval = scene == GameManager::LOADINGSCENE ? menuTapInterval : 2 * menuTapInterval;
    if (waited(interval)) Tap(engine::UISystem::windowSizeOf(world()) * 0.5f);
}

bool AutoPlayer::PlayGame(Player& player) {
    if (!waited(dashInterval)) return false;
    engine::Vec2 target;
    if (!ChooseDash(player, target)) return false;
    if (!player.jumping && mistakeRate > 0 && aim_.value() < mistakeRate) CarelessDash(player, target);
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return false;
    if (aimError > 0) target += aim_.insideUnitCircle() * aimError;
    Tap(cam->worldToScreen(target, engine::UISystem::windowSizeOf(world())));
    ++dashesChosen;
    return true;
}

void AutoPlayer::PlayTutorial(TutorialManager& tutorial) {
    engine::GameObject* figureObject = tutorial.PlayerObject.get();
    PlayerTut* figure = figureObject ? figureObject->getComponent<PlayerTut>() : nullptr;
    if (!figure) return;
    engine::Vec2 window = engine::UISystem::windowSizeOf(world());
    // A stage that explains moves on with a tap, once it lets a tap through.
    if (!figure->Playable) {
        if (waited(menuTapInterval)) Tap(window * 0.5f);
        return;
    }
    if (figure->jumping || !waited(dashInterval)) return;

    // A stage to play: one dash along a line through as many of its enemies as the goal asks for,
    // landing clear past the last one and within reach. The stage judges hits exactly, so a line with
    // the goal's number of hits beats one with more.
    const engine::Vec2 p = figure->transform().position().xy();
    auto* own = figureObject->getComponent<engine::Collider>();
    const float rp = own ? own->worldRadius() : 0.25f;
    const float reach = figure->GetJumpDistance();
    std::vector<Obstacle> enemies;
    for (BasicEnemy* e : world().findAll<BasicEnemy>()) {
        auto* c = e->gameObject().getComponent<engine::Collider>();
        if (!c || !c->isActiveAndEnabled() || !e->spawned) continue;
        enemies.push_back({c->worldCenter(), c->worldRadius() + rp, true, true});
    }
    const int goal = tutorial.ActiveState.HitGoal;
    Choice best;
    int bestHits = -1;
    for (const Obstacle& aim : enemies) {
        engine::Vec2 d = (aim.centre - p).normalized();
        if (d.sqrLength() == 0) continue;
        // The far edge of the last enemy on the line, plus the margin.
        float far = 0;
        for (const Obstacle& o : enemies)
            if (segmentDistance(p, p + d * (reach + o.radius), o.centre) < o.radius * 0.8f)
                far = std::max(far, engine::Vec2::dot(o.centre - p, d) + o.radius + landingMargin);
        if (far > reach) continue;
        engine::Vec2 landing = p + d * far;
        int hits = 0;
        bool clear = true;
        for (const Obstacle& o : enemies) {
            if (engine::Vec2::distance(landing, o.centre) < o.radius + 0.05f) clear = false;
            if (segmentDistance(p, landing, o.centre) < o.radius * 0.8f) ++hits;
        }
        if (!clear) continue;
        bool better = bestHits < 0 || (hits == goal && bestHits != goal) ||
                      ((hits == goal) == (bestHits == goal) && hits > bestHits);
        if (better) {
            best.point = landing;
            best.found = true;
            bestHits = hits;
        }
    }
    if (!best.found) return;
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return;
    Tap(cam->worldToScreen(best.point, window));
    ++dashesChosen;
}

bool AutoPlayer::ChooseDash(const Player& player, engine::Vec2& target) const {
    Surroundings around;
    if (player.jumping) {
        // Mid-dash only a chain dash changes anything.
        around.chain = player.hitFlag && player.ChainDashUpgrade && player.ChainDashUpgrade->Unlocked;
        if (!around.chain) return false;
    }
    around.p = player.transform().position().xy();
    around.reach = player.GetJumpDistance();
    const bool bossFight = GameManager::GetGameManager && GameManager::GetGameManager->gameState == 2;
    gatherEnemies(world(), player, around);
    if (!bossFight) gatherStars(world(), around);

    engine::Camera* cam = engine::Camera::main(world());
    engine::Vec2 window = engine::UISystem::windowSizeOf(world());
    auto onScreen = [&](engine::Vec2 w) {
        if (!cam) return false;
        engine::Vec2 s = cam->worldToScreen(w, window);
        float edge = 0.04f * std::min(window.x, window.y);
        return s.x > edge && s.y > edge && s.x < window.x - edge && s.y < window.y - edge && !OverButton(s);
    };

    Choice best = bestDash(around, player, landingMargin, onScreen);
    if (best.found && (best.value > 0.5f || around.inside || around.nearestGap < crowdDistance)) {
        target = best.point;
        return true;
    }
    if (around.chain || (!around.inside && around.nearestGap >= crowdDistance)) return false;
    return clearestStep(around, onScreen, target);
}

bool AutoPlayer::CarelessDash(const Player& player, engine::Vec2& target) const {
    const engine::Vec2 p = player.transform().position().xy();
    float best = player.GetJumpDistance();
    bool found = false;
    for (BasicEnemy* e : world().findAll<BasicEnemy>()) {
        if (!e->spawned) continue;
        engine::Vec2 to = e->transform().position().xy() - p;
        float d = to.length();
        if (d < 1e-3f || d >= best) continue;
        best = d;
        target = p + to / d * std::min(player.GetJumpDistance(), d + 0.4f);
        found = true;
    }
    return found;
}

bool AutoPlayer::PressButton() {
    engine::Vec2 window = engine::UISystem::windowSizeOf(world());
    for (const std::string& name : buttonNames()) {
        engine::GameObject* o = world().find(name);
        if (!o || !o->activeInHierarchy()) continue;
        auto* button = o->getComponent<engine::Button>();
        auto* rect = o->getComponent<engine::UIRect>();
        if (!button || !button->isInteractable() || !rect) continue;
        if (!waited(menuTapInterval)) return true;
        if (engine::Canvas* canvas = rect->canvas()) canvas->layout(window);
        const engine::Rect& r = rect->screenRect();
        Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        return true;
    }
    return false;
}

bool AutoPlayer::OverButton(engine::Vec2 screen) const {
    std::vector<engine::Graphic*> hits;
    if (engine::UISystem* ui = engine::UISystem::find(world())) ui->raycastAll(screen, hits);
    for (engine::Graphic* g : hits)
        if (g->gameObject().getComponent<engine::Button>()) return true;
    return false;
}

void AutoPlayer::Tap(engine::Vec2 screen) {
    // Down and up together: the input shows the touch as begun on the next frame and ended on the
    // one after, as a quick tap of a finger.
    ++tapsFed;
    secondsSinceTap_ = 0;
    engine::Input& in = world().input();
    // A replay plays the recorded taps; new ones would only pile up unread.
    if (in.replaying()) return;
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::TouchDown;
    down.id = 0;
    down.position = screen;
    in.feed(down);
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::TouchUp;
    in.feed(up);
}

}  // namespace dashlight
