#pragma once
// A burst of particles thrown out from the object: each lives a while, slows down with drag, and
// blends its size and colour from start to end over its life. Emits when enabled (if asked) or on
// demand. Particles live in world space, so moving the object doesn't drag them along. Its own
// random source keeps the game's seeded draws untouched by effects.
#include <cstdint>
#include <vector>

#include "engine/core/fields.h"
#include "engine/render/renderable.h"

namespace engine {

class ParticleBurst : public Renderable {
public:
    int count = 24;
    float speedMin = 1, speedMax = 4;        // world units per second
    float lifetimeMin = 0.4f, lifetimeMax = 0.9f;
    float startSize = 0.3f, endSize = 0;      // world units
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float drag = 2;            // fraction of speed lost per second, roughly
    float spread = 360;        // degrees, centred on the object's up direction
    float radius = 0;          // particles start anywhere within this distance of the centre
    bool emitOnEnable = true;
    bool additive = true;
    bool useUnscaledTime = false;
    SpriteRef sprite{"sprites/glow"};

    static void fields(Fields<ParticleBurst>& f) {
        f("count", &ParticleBurst::count);
        f("speedMin", &ParticleBurst::speedMin);
        f("speedMax", &ParticleBurst::speedMax);
        f("lifetimeMin", &ParticleBurst::lifetimeMin);
        f("lifetimeMax", &ParticleBurst::lifetimeMax);
        f("startSize", &ParticleBurst::startSize);
        f("endSize", &ParticleBurst::endSize);
        f("startColor", &ParticleBurst::startColor);
        f("endColor", &ParticleBurst::endColor);
        f("drag", &ParticleBurst::drag);
        f("spread", &ParticleBurst::spread);
        f("radius", &ParticleBurst::radius);
        f("emitOnEnable", &ParticleBurst::emitOnEnable);
        f("additive", &ParticleBurst::additive);
        f("useUnscaledTime", &ParticleBurst::useUnscaledTime);
        f("sprite", &ParticleBurst::sprite);
        renderableFields(f);
    }

    void emit() { emit(count); }
    void emit(int n);
    void emitAt(Vec2 position, int n);
    void clear() { particles_.clear(); }
    size_t aliveCount() const { return particles_.size(); }
    // Advances the particles by dt seconds (the frame does this in onUpdate).
    void simulate(float dt);

    void onEnable() override;
    void onUpdate() override;
    void draw(Renderer2D& r, const WorldView& view) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age, life;
    };
    float random01();
    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
};

}  // namespace engine
