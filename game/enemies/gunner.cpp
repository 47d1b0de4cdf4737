#include "game/enemies/gunner.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "game/enemies/basic_enemy.h"
#include "game/player/player.h"

namespace dashlight {

namespace {

std::string decimal(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

BasicEnemy* Gunner::enemy() const {
    return gameObject().getComponent<BasicEnemy>();
}

engine::GameObject* Gunner::minion(int i) const {
    if (i < 0 || i >= slots()) return nullptr;
    engine::GameObject* m = minions[static_cast<size_t>(i)].get();
    // A minion killed this frame is still in the world until the frame ends, but it is gone already.
    return m && !m->destroyed() ? m : nullptr;
}

bool Gunner::inChamber(int i) const {
    return i >= 0 && i < slots() && minionInChamber[static_cast<size_t>(i)];
}

engine::Vec2 Gunner::OrbitSpot(int i) const {
    const float angle = _a + 360.0f / static_cast<float>(MinionCount) * static_cast<float>(i);
    return transform().position().xy() + engine::Vec2(0, OrbitDistance).rotated(angle);
}

void Gunner::onStart() {
    const size_t n = MinionCount > 0 ? static_cast<size_t>(MinionCount) : 0;
    minions.assign(n, {});
    minionInChamber.assign(n, false);
}

void Gunner::onUpdate() {
    const float dt = world().time().dt();

    // The cooldown runs down to exactly 0, which is when the gunner acts.
    if (_s > 0) {
        _s -= dt;
        if (_s < 0) _s = 0;
    }

    // The ring of minion spots turns at AngularSpeed degrees a second.
    _a += AngularSpeed * dt;
    if (_a > 360) _a -= 360;

    // Chambered minions close in on their spots on the ring; their own velocity is left alone, so
    // one taken back after a shot drifts home as its flight dies down.
    for (int i = 0; i < slots(); ++i) {
        if (!minionAlive(i)) minionInChamber[static_cast<size_t>(i)] = false;
        if (!minionInChamber[static_cast<size_t>(i)]) continue;
        const float angle = _a + 360.0f / static_cast<float>(MinionCount) * static_cast<float>(i);
        engine::logDebug("angle for i = " + std::to_string(i) + " is " + decimal(angle));
        engine::Transform& t = minion(i)->transform();
        const engine::Vec3 p = t.position();
        const engine::Vec2 to = engine::Vec2::moveTowards(p.xy(), OrbitSpot(i), OrbitSpeed * dt);
        t.setPosition(engine::Vec3(to, p.z));
    }

    const Player* player = Player::GetPlayer;
    if (!player) return;

    // Approach from beyond the range (and hold fire), back away from too close. The gunner
    // never turns, so its own axes are the world's.
    const engine::Vec2 here = transform().position().xy();
    const engine::Vec2 toPlayer = player->transform().position().xy() - here;
    const float d = toPlayer.length();
    if (d > ShotRange) {
        transform().translate(toPlayer.normalized() * (Speed * dt));
        return;
    }
    if (d < KiteDistance) transform().translate(toPlayer.normalized() * (-Speed * dt));

    // Cooled down: an empty chamber reloads, else one minion is shot at the figure.
    if (_s == 0) {
        bool any = false;
        for (int i = 0; i < slots(); ++i) any = any || minionInChamber[static_cast<size_t>(i)];
        if (!any) {
            ReloadMinions();
            _s = ReloadCooldown;
        } else {
            ShootMinion();
            _s = ShotCooldown;
        }
    }
}

void Gunner::ReloadMinions() {
    for (int i = 0; i < slots(); ++i) {
        if (!minionAlive(i)) {
            BasicEnemy* own = enemy();
            if (!own || own->health < minionFloor) {
                minionInChamber[static_cast<size_t>(i)] = false;
                continue;
            }
            engine::GameObject* m =
                MinionPrefab.empty() ? nullptr : world().instantiate(MinionPrefab, transform().position());
            // Without a minion to show for it the slot stays empty, and costs nothing.
            if (!m) {
                minionInChamber[static_cast<size_t>(i)] = false;
                continue;
            }
            minions[static_cast<size_t>(i)] = m;
            // A hurt like any other; it cannot kill, the gunner had at least minionFloor.
            own->IncrementHealth(-minionCost);
        }
        // A minion fired earlier that still exists is taken back into the orbit.
        minionInChamber[static_cast<size_t>(i)] = true;
    }
}

void Gunner::ShootMinion() {
    const Player* player = Player::GetPlayer;
    if (!player) return;
    const engine::Vec2 target = player->transform().position().xy();
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < slots(); ++i) {
        if (!minionInChamber[static_cast<size_t>(i)] || !minionAlive(i)) continue;
        const float dist = engine::Vec2::distance(minion(i)->transform().position().xy(), target);
        // On equal distance the lower slot keeps it.
        if (best < 0 || dist < bestDistance) {
            best = i;
            bestDistance = dist;
        }
    }
    if (best < 0) return;
    minionInChamber[static_cast<size_t>(best)] = false;
    engine::GameObject* m = minion(best);
    if (auto* body = m->getComponent<engine::Rigidbody>())
        body->setVelocity((target - m->transform().position().xy()).normalized() * ShotForce);
}

}  // namespace dashlight
