#include "game/ui/edge_pointers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/basic_enemy.h"
#include "game/player/player.h"
#include "game/ui/hud_free_area.h"

namespace dashlight {

namespace {

constexpr float kDegrees = 57.2957795f;

engine::Color colourOf(const BasicEnemy& enemy) {
    if (auto* sprite = enemy.gameObject().getComponentInChildren<engine::SpriteRenderer>()) {
        engine::Color c = sprite->color;
        c.a = 1;
        return c;
    }
    return {1.0f, 0.45f, 0.3f, 1};
}

}  // namespace

void EdgePointers::onCreate() {
    for (int i = 0; i < maxPointers; ++i) {
        engine::GameObject* arrow = world().createObject("Edge Pointer", &gameObject());
        auto* sprite = arrow->addComponent<engine::SpriteRenderer>();
        sprite->sprite = {"sprites/pointer"};
        sprite->sortingLayer = "Foreground";
        sprite->orderInLayer = 50;
        arrow->setActive(false);
        arrows_.emplace_back(arrow);
    }
}

void EdgePointers::hideFrom(size_t first) {
    for (size_t i = first; i < arrows_.size(); ++i)
        if (engine::GameObject* a = arrows_[i].get(); a && a->activeSelf()) a->setActive(false);
}

void EdgePointers::onLateUpdate() {
    shown_.clear();
    engine::Camera* cam = engine::Camera::main(world());
    Player* player = Player::GetPlayer;
    const engine::Vec2 window = engine::UISystem::windowSizeOf(world());
    if (!cam || !player || !player->gameObject().activeInHierarchy() || window.x <= 0 || window.y <= 0) {
        hideFrom(0);
        return;
    }

    const float shortSide = std::min(window.x, window.y);
    const float base = 0.055f * shortSide;
    // The arrows keep a margin inside the free area, so a whole arrow stays clear of the HUD.
    const float margin = 0.04f * shortSide + base * 0.75f;
    engine::Rect free = HudFreeArea::of(world(), window);
    engine::Rect inner{free.x + margin, free.y + margin, std::max(1.0f, free.w - 2 * margin),
                       std::max(1.0f, free.h - 2 * margin)};

    const engine::Vec2 figureWorld = player->transform().position().xy();
    engine::Vec2 from = cam->worldToScreen(figureWorld, window);
    from.x = std::clamp(from.x, inner.x, inner.x + inner.w);
    from.y = std::clamp(from.y, inner.y, inner.y + inner.h);

    struct Candidate {
        BasicEnemy* enemy;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (BasicEnemy* e : world().findAll<BasicEnemy>()) {
        // A boss is pointed at from its arrival on; other enemies once they have appeared.
        if ((!e->spawned && !e->IsBoss) || e->health <= 0) continue;
        const float d = engine::Vec2::distance(figureWorld, e->transform().position().xy());
        if (!e->IsBoss && d > threatRange) continue;
        // In the free area it is seen as it is.
        const engine::Vec2 s = cam->worldToScreen(e->transform().position().xy(), window);
        if (free.contains(s)) continue;
        candidates.push_back({e, d});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.enemy->IsBoss != b.enemy->IsBoss) return a.enemy->IsBoss;
        return a.distance < b.distance;
    });
    const float k = cam->unitsPerWorldUnit(window);
    size_t used = 0;
    for (const Candidate& candidate : candidates) {
        if (used >= arrows_.size()) break;
        BasicEnemy& e = *candidate.enemy;
        const engine::Vec2 to = cam->worldToScreen(e.transform().position().xy(), window);
        engine::Vec2 d = to - from;
        if (d.sqrLength() < 1e-6f) d = {0, -1};
        // The farthest point along the line to the enemy that is still inside the inner area.
        float t = 1e9f;
        if (d.x > 0) t = std::min(t, (inner.x + inner.w - from.x) / d.x);
        if (d.x < 0) t = std::min(t, (inner.x - from.x) / d.x);
        if (d.y > 0) t = std::min(t, (inner.y + inner.h - from.y) / d.y);
        if (d.y < 0) t = std::min(t, (inner.y - from.y) / d.y);
        t = std::clamp(t, 0.0f, 1.0f);
        const engine::Vec2 at = from + d * t;

        // Near enemies get the full arrow, those at the edge of the neighbourhood about half.
        const float far = engine::clamp01((candidate.distance - 4.0f) / 12.0f);
        const float size = base * (e.IsBoss ? 1.5f : 1.0f) * (1.0f - 0.45f * far);
        // Enemies in one direction (a crowd) share the first arrow; a chain boss's segments, spread
        // along the edge, share one more widely.
        bool crowded = false;
        for (const Pointer& p : shown_) {
            const float apart = (p.boss && e.IsBoss ? 3.0f : 0.8f) * std::max(p.size, size);
            if (engine::Vec2::distance(p.screen, at) < apart) crowded = true;
        }
        if (crowded) continue;
        shown_.push_back({&e, at, size, e.IsBoss});

        engine::GameObject* arrow = arrows_[used++].get();
        if (!arrow) continue;
        if (!arrow->activeSelf()) arrow->setActive(true);
        arrow->transform().setPosition(engine::Vec3(cam->screenToWorld(at, window), 0));
        // The sprite points up; on screen y runs down, so the world direction flips its y.
        arrow->transform().setRotation(std::atan2(-d.x, -d.y) * kDegrees);
        if (auto* sprite = arrow->getComponent<engine::SpriteRenderer>()) {
            sprite->size = {size / k, size / k};
            engine::Color c = colourOf(e);
            // A boss's arrow beats gently so it is found at a glance.
            if (e.IsBoss)
                c.a = 0.75f + 0.25f * std::sin(static_cast<float>(world().time().unscaledTime) * 8.0f);
            sprite->color = c;
        }
    }
    hideFrom(used);
}

}  // namespace dashlight
