/*
 * Emits short-lived particles, moves them each update and draws them as sprites whose size and
 * colour blend from start to end over their life. Emitting appends to one list, simulate ages and
 * removes from it, and draw reads it.
 */
#include "engine/render/particle_burst.h"
#include "engine/core/context.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "render/renderer.h"
#include "engine/render/sprite_library.h"

namespace engine {

float ParticleBurst::random01() {
    // Xorshift can't leave a zero state, so zero serves as the mark for not yet seeded.
    if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull ^ (serial() * 0xBF58476D1CE4E5B9ull);
    // xorshift64*: plenty for sparks.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

void ParticleBurst::emit(int n) { emitAt(gameObject().transform().position().xy(), n); }

void ParticleBurst::emitAt(Vec2 position, int n) {
    if (n <= 0) return;
    float up = gameObject().transform().rotation();
    particles_.reserve(particles_.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Spread is the full angle: 60 gives up to 30 degrees either side of up.
        float angle = up + (random01() - 0.5f) * spread;
        Vec2 dir = Vec2(0, 1).rotated(angle);
        float speed = speedMin + (speedMax - speedMin) * random01();
        // The floor keeps draw's age / life from dividing by zero.
        float life = std::max(0.01f, lifetimeMin + (lifetimeMax - lifetimeMin) * random01());
        // The square root spreads starts evenly over the disc: a quarter of them fall within half
        // the radius.
        Vec2 offset = radius > 0 ? Vec2(0, radius * std::sqrt(random01())).rotated(random01() * 360) : Vec2{};
        particles_.push_back({position + offset, dir * speed, 0, life});
    }
}

void ParticleBurst::simulate(float dt) {
    if (dt <= 0) return;
    // Exponential decay makes the slowdown independent of how the time is cut into frames.
    float keep = drag > 0 ? std::exp(-drag * dt) : 1;
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.velocity *= keep;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

void ParticleBurst::onEnable() {
    if (emitOnEnable) emit();
}

void ParticleBurst::onUpdate() {
    const Time& t = world().time();
    simulate(static_cast<float>(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime));
}

void ParticleBurst::draw(Renderer2D& r, const WorldView& view) {
    if (particles_.empty()) return;
    const SpriteImage* img = context().sprites().find(sprite.path);
    if (!img) return;
    for (const auto& p : particles_) {
        float f = p.age / p.life;
        float s = startSize + (endSize - startSize) * f;
        if (s <= 0) continue;
        Color c = Color::lerp(startColor, endColor, f);
        if (c.a <= 0) continue;
        r.drawWorldSprite(*img, view, p.position, {s, s}, 0, false, false, c, additive);
    }
}

}  // namespace engine
