#pragma once
// A small game scene around one figure: the hub, a main camera, the figure with its body, collider,
// glow, range indicator and seals, and helpers for enemies, stars, bullets and taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/observer.h"
#include "game/player/player.h"
#include "game/support/game_world.h"

namespace dashlight::testing {

class PlayerFixture : public GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        engine::GameObject* cam = make("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(engine::Vec3(0, 0, -10));
        camera = cam->addComponent<engine::Camera>();
        camera->orthographicSize = 5;
        hub = make("Hub")->addComponent<Observer>();
        player = makePlayer(true);
    }

    // A figure as the game scene has it; it wakes inactive, so it is activated and reset here.
    Player* makePlayer(bool playable, const std::string& name = "Player") {
        engine::GameObject* o = make(name);
        world->beginBatch();
        o->addComponent<engine::Rigidbody>();
        o->addComponent<engine::Collider>()->setRadius(0.25f);
        Player* p = o->addComponent<Player>();
        p->Playable = playable;
        engine::GameObject* glow = make("Glow", o);
        p->LightSpriteRenderer = glow->addComponent<engine::SpriteRenderer>();
        p->LightSprites = {{"glow-1"}, {"glow-2"}, {"glow-3"}, {"glow-4"}};
        make("Range", o)->transform().setLocalScale({1, 1, 1});
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* seal = make("Seal " + std::to_string(i), o);
            p->SealImages.push_back(seal);
        }
        world->endBatch();
        o->setActive(true);
        p->ResetEverything();
        p->transform().setPosition(engine::Vec3(0, 0, 0));
        return p;
    }

    // A spawned enemy that stays where it is put.
    BasicEnemy* makeEnemy(engine::Vec2 at, int health, float radius = 0.3f,
                          const std::string& name = "Enemy") {
        engine::GameObject* o = make(name);
        o->transform().setPosition(engine::Vec3(at));
        world->beginBatch();
        o->addComponent<engine::Rigidbody>();
        o->addComponent<engine::Collider>()->setRadius(radius);
        BasicEnemy* e = o->addComponent<BasicEnemy>();
        e->health = health;
        e->maxHealth = std::max(health, 1);
        e->spawned = true;
        e->IsMove = false;
        world->endBatch();
        return e;
    }
    engine::GameObject* makeStar(engine::Vec2 at, float radius = 0.5f) {
        engine::GameObject* o = make("Star");
        o->setTag("Star");
        o->setLayer(engine::Layers::add("Stars"));
        o->transform().setPosition(engine::Vec3(at));
        o->addComponent<engine::Collider>()->setRadius(radius);
        return o;
    }

    engine::Vec2 position() const { return player->transform().position().xy(); }
    const std::string& glow() const { return player->LightSpriteRenderer->sprite.path; }

    // Runs frames until the figure stands again (or the limit is reached); returns frames run.
    int dashToEnd(int limit = 600) {
        int n = 0;
        while (player->jumping && n < limit) {
            frame();
            ++n;
        }
        return n;
    }

    // A touch event for the next frame, at a screen point.
    void feed(engine::InputEvent::Type type, int finger, engine::Vec2 screen) {
        engine::InputEvent e;
        e.type = type;
        e.id = finger;
        e.position = screen;
        world->input().feed(e);
    }
    engine::Vec2 screenOf(engine::Vec2 worldPoint) const { return camera->worldToScreen(worldPoint); }

    engine::Camera* camera = nullptr;
    Observer* hub = nullptr;
    Player* player = nullptr;
};

}  // namespace dashlight::testing
