#include "game/enemies/basic_enemy.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_kind.h"
#include "game/flow/game_manager.h"
#include "game/flow/observer.h"
#include "game/flow/star_layers.h"
#include "game/player/player.h"
#include "game/player/shake_script.h"
#include "game/services/game_services.h"
#include "game/ui/run_feedback.h"
#include "game/ui/ui_manager.h"
#include "game/upgrades/pioneer_star.h"

namespace dashlight {

namespace {
// The object named "Player", looked up once a frame for all enemies: a search by name walks every
// object, and every homing enemy asks each frame. A found object is reused within the same frame
// while it is alive and active; not finding one is never reused, so a figure that appears later in
// the frame is still found.
// Kept in the context, so a cached reference never outlives the objects it may point at.
struct PlayerObjectCache {
    engine::Ref<engine::GameObject> cached;
    const engine::World* world = nullptr;
    uint64_t frame = 0;
};
engine::GameObject* findPlayerObject(engine::World& w) {
    PlayerObjectCache* c = w.context().get<PlayerObjectCache>();
    if (!c) c = &w.context().emplace<PlayerObjectCache>();
    const uint64_t frame = w.time().frameCount;
    engine::GameObject* o = c->cached.get();
    if (o && c->world == &w && c->frame == frame && o->activeInHierarchy() && o->name() == "Player") return o;
    o = w.find("Player");
    c->cached = o;
    c->world = &w;
    c->frame = frame;
    return o;
}
}  // namespace

namespace {

bool inBossFight() {
    const GameManager* gm = GameManager::GetGameManager;
    return gm && gm->gameState == 2;
}

// Kinds whose big enemies never draw the standing figure in: the chain, the ray and the gunner.
bool neverAbsorbs(int enemyType) {
    return enemyType == 4 || enemyType == 5 || enemyType == 6;
}

}  // namespace

EnemyKind* BasicEnemy::kind() const {
    return gameObject().getComponent<EnemyKind>();
}

void BasicEnemy::onCreate() {
    if (Player* player = Player::GetPlayer) target_ = &player->gameObject();
    gameObject().addComponent<ShakeScript>();
}

void BasicEnemy::Initialize() {
    engine::World& w = world();
    engine::Vec2 p = transform().position().xy();
    auto* own = gameObject().getComponent<engine::Collider>();
    float r = own ? own->radius() : 0;
    bool bossFight = inBossFight();
    for (engine::Collider* c : w.physics().overlapCircle(p, r)) {
        engine::GameObject& o = c->gameObject();
        if (&o == &gameObject()) continue;
        bool onStar = o.compareTag("Star") && !bossFight;
        Player* player = o.getComponentInParent<Player>();
        bool onProtectedPlayer = player && player->TelefragTimer > 0;
        if (onStar || onProtectedPlayer) {
            w.destroy(&gameObject());
            return;
        }
    }

    switch (enemyType) {
        case 1:
            health = 1, maxHealth = 8;
            break;
        case 2:
            health = 4, maxHealth = 4;
            break;
        case 3:
            health = 30, maxHealth = 30;
            break;
        case 4:
            health = 8, maxHealth = 8;
            break;
        case 5:
            health = 30, maxHealth = 30;
            break;
        default:
            health = maxHealth = w.random().range(1, 3);
            break;
    }
    showSprite();
    if (auto* rb = gameObject().getComponent<engine::Rigidbody>()) rb->setDrag(dragMultipler * 2);
}

void BasicEnemy::onUpdate() {
    engine::World& w = world();
    const float dt = w.time().dt();
    auto* rb = gameObject().getComponent<engine::Rigidbody>();

    // Spawn-in, or homing once spawned.
    if (!spawned) {
        spawnTimer_ -= dt;
        if (spawnTimer_ <= 0) {
            SpawnSelf();
            if (rb) rb->setDrag(dragMultipler * static_cast<float>(health));
        }
    } else if (IsMove) {
        if (engine::GameObject* playerObject = findPlayerObject(w)) {
            engine::Vec2 d = playerObject->transform().position().xy() - transform().position().xy();
            if (d.length() < moveBorder && rb) {
                const Player* pl = playerObject->getComponent<Player>();
                float combo = pl ? static_cast<float>(pl->NoHitCombo) : 0;
                rb->setVelocity(d.normalized() * (idleSpeed + 0.001f * combo));
            }
        }
    }

    // The leash: far behind the figure, the enemy goes without a trace.
    if (despawnsOnPlayerLeave) {
        if (const Player* player = Player::GetPlayer) {
            engine::Vec3 pp = player->transform().position();
            engine::Vec3 e = transform().position();
            if (e.x < pp.x - leashHalfSide || e.x > pp.x + leashHalfSide || e.y < pp.y - leashHalfSide ||
                e.y > pp.y + leashHalfSide) {
                // Gone already: nothing below may still kill it and report a kill.
                w.destroy(&gameObject());
                return;
            }
        }
    }

    // Absorption: a big enemy draws the standing figure in, harder the closer it is.
    if (engine::GameObject* t = target_.get()) {
        engine::Vec3 tp = t->transform().position();
        engine::Vec3 ep = transform().position();
        float dist = (tp - ep).length();
        const Player* player = Player::GetPlayer;
        bool jumping = player && player->jumping;
        if (dist < 5 && health >= bigEnemyHealth && !jumping && !neverAbsorbs(enemyType) && dist > 0) {
            float step = std::min(AbsorbForce / dist * dt, dist);
            engine::Vec3 dir = (ep - tp) * (1.0f / dist);
            t->transform().setPosition(tp + dir * step);
        }
    }

    // A star outside a boss fight kills what touches it, as an ordinary kill.
    if (!inBossFight()) {
        auto* own = gameObject().getComponent<engine::Collider>();
        float r = own ? own->radius() : 0;
        for (engine::Collider* c : w.physics().overlapCircle(transform().position().xy(), r, starLayers())) {
            if (c->gameObject().compareTag("Star")) {
                IncrementHealth(-health);
                break;
            }
        }
    }
}

void BasicEnemy::SpawnSelf() {
    spawned = true;
    showSprite();
    resizeCollider(1.2f);
}

void BasicEnemy::IncrementHealth(int h) {
    // A dead enemy stays dead: a second blow in the same frame must not kill (and score) it again.
    if (dead_) return;
    Player* player = Player::GetPlayer;

    // Breaking into a big enemy shakes the screen.
    if (health == bigEnemyHealth && h < 0 && !IsBoss)
        if (engine::Camera* cam = engine::Camera::main(world()))
            if (auto* shake = cam->gameObject().getComponent<ShakeScript>()) shake->SetShake(1, {0, 1});

    // The new hit points; a body's drag grows with them, so big enemies are slow to push.
    health += h;
    if (auto* rb = gameObject().getComponent<engine::Rigidbody>())
        rb->setDrag(dragMultipler * static_cast<float>(health));

    // A boss shows its hit points on the HUD's boss bar.
    if (IsBoss)
        if (UIManager* ui = UIManager::GetUIManager) ui->UpdateBossData(enemyType);

    // Grown to four: the pioneer mark is decided now, once.
    if (h > 0 && health == 4) {
        PioneerMarked = PioneerStar::EnemyMarkAttempt(world());
        if (player && PioneerMark && player->PioneerStarUpgrade && player->PioneerStarUpgrade->Unlocked)
            PioneerMark->setActive(PioneerMarked);
    }

    // Big enemies carry the tag for good and lose any mark.
    if (health >= bigEnemyHealth) {
        gameObject().setTag("BigEnemy");
        PioneerMarked = false;
        if (PioneerMark) PioneerMark->setActive(false);
    }

    // No hit points left: the enemy dies, and nothing below applies to it.
    if (health <= 0) {
        die();
        return;
    }

    // Hurt and still alive.
    if (h < 0) {
        if (EnemyKind* k = kind()) k->OnEnemyHurt();
        if (player)
            if (auto* shake = gameObject().getComponent<ShakeScript>()) {
                engine::Vec2 v = player->rb ? player->rb->velocity() : engine::Vec2{};
                shake->SetShake(0.5f, v);
            }
    }

    // Healing past the cap clamps; the look stays as it was.
    if (health > maxHealth) {
        health = maxHealth;
    } else if (!IsBoss) {
        showSprite();
        resizeCollider(0.98f);
    }

    // The kind hears of every change of hit points, healing ones too.
    if (EnemyKind* k = kind()) k->AreaControl(health);
}

void BasicEnemy::die() {
    dead_ = true;
    ++killsTotal;
    engine::World& w = world();
    Player* player = Player::GetPlayer;
    GameManager* gm = GameManager::GetGameManager;

    // The hub hears of the kill first, so its listeners see the enemy still in place.
    if (Observer* hub = Observer::GetObserver) hub->Notify(Notifications::Kill);
    // A kill is worth a point.
    if (gm && player) gm->IncrementScore(1);
    RunFeedback::Signal(IsBoss ? Cue::BossKill : Cue::Kill, transform().position().xy());
    // Kill counts: one step of each kill-count achievement per kill.
    if (Social::CanReport(context())) {
        Social::IncrementAchievement(context(), "achievement_beater1", 1);
        Social::IncrementAchievement(context(), "achievement_beater2", 1);
        if (gameObject().compareTag("BigEnemy"))
            for (const char* id :
                 {"achievement_27", "achievement_28", "achievement_29", "achievement_30", "achievement_31"})
                Social::IncrementAchievement(context(), id, 1);
    }
    // A marked enemy leaves a pioneer star where it died.
    if (PioneerMarked && player && player->PioneerStarUpgrade) player->PioneerStarUpgrade->Execute(world());
    // The kind's own reaction to the kill, before the boss check: a chain closes its gap here.
    EnemyKind* k = kind();
    if (k) k->OnEnemyKilled();
    // The boss fight ends with the boss, or with the last segment of a chain boss.
    if (IsBoss) {
        int segments = 0;
        bool ownIsSegment = false;
        for (EnemyKind* other : w.findAllDerived<EnemyKind>()) {
            if (!other->IsChainSegment()) continue;
            ++segments;
            if (other == k) ownIsSegment = true;
        }
        if (segments == 0 || (segments == 1 && ownIsSegment)) {
            if (gm) {
                gm->SlayBoss();
                ++bossesSlainTotal;
            }
        }
        if (!inBossFight() && Social::CanReport(context())) {
            const char* id = nullptr;
            switch (enemyType) {
                case 3:
                    id = "achievement_42";
                    break;
                case 4:
                    id = "achievement_43";
                    break;
                case 5:
                    id = "achievement_44";
                    break;
                case 6:
                    id = "achievement_45";
                    break;
                default:
                    break;
            }
            if (id) Social::UnlockAchievement(context(), id);
        }
    }
    // Loose parts of the kind go just before the enemy does.
    if (k) k->OnEnemyRemoved();
    // Switched off at once, so nothing touches it for the rest of the frame; gone at its end.
    gameObject().setActive(false);
    w.destroy(&gameObject());
}

void BasicEnemy::showSprite() {
    int i = health - 1;
    if (i < 0 || i >= static_cast<int>(enemySprites.size())) return;
    if (auto* sr = gameObject().getComponent<engine::SpriteRenderer>())
        sr->sprite = enemySprites[static_cast<size_t>(i)];
}

void BasicEnemy::resizeCollider(float factor) {
    auto* sr = gameObject().getComponent<engine::SpriteRenderer>();
    auto* col = gameObject().getComponent<engine::Collider>();
    if (!sr || !col) return;
    engine::Vec2 size = sr->worldSize();
    float r0 = std::min(size.x, size.y) * 0.25f - 0.13f;
    col->setRadius(r0 * (factor - 0.01125f * static_cast<float>(health)));
}

void BasicEnemy::fields(engine::Fields<BasicEnemy>& f) {
    f("health", &BasicEnemy::health)("maxHealth", &BasicEnemy::maxHealth);
    f("AbsorbForce", &BasicEnemy::AbsorbForce)("enemyType", &BasicEnemy::enemyType);
    f("enemySprites", &BasicEnemy::enemySprites)("spawned", &BasicEnemy::spawned);
    f("dragMultipler", &BasicEnemy::dragMultipler)("despawnsOnPlayerLeave",
                                                   &BasicEnemy::despawnsOnPlayerLeave);
    f("onPlayer", &BasicEnemy::onPlayer);
    f("DeathParticles", &BasicEnemy::DeathParticles)("HitParticles", &BasicEnemy::HitParticles);
    f("SpawnParticles", &BasicEnemy::SpawnParticles);
    f("PioneerMarked", &BasicEnemy::PioneerMarked)("PioneerMark", &BasicEnemy::PioneerMark);
    f("IsBoss", &BasicEnemy::IsBoss)("IsMove", &BasicEnemy::IsMove);
    f("idleSpeed", &BasicEnemy::idleSpeed)("moveBorder", &BasicEnemy::moveBorder);
}

}  // namespace dashlight
