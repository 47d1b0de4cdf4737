// Finding by name, path and tag gives what a plain walk over every object of the world gives, in
// the same order, however the objects came and went.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"

using namespace engine;
using nlohmann::json;

namespace {

// The walks the lookups must agree with: every object in creation order.
GameObject* walkFind(const World& world, std::string_view path) {
    // With no slash, find gives npos and substr takes the whole path, so equal sizes below mean a
    // bare name.
    std::string_view first = path.substr(0, path.find('/'));
    for (auto& o : world.objects()) {
        // A path starts at a top-level object. Destroyed objects may still be in the list until
        // they are flushed, so they are passed over here.
        if (o->destroyed() || o->transform().parent() || o->name() != first) continue;
        if (!o->activeInHierarchy()) continue;
        if (first.size() == path.size()) return o.get();
        // The + 1 steps over the slash. If this root has no active object at the rest of the path,
        // the walk goes on to the next root of the same name.
        GameObject* g = o->transform().find(path.substr(first.size() + 1));
        if (g && g->activeInHierarchy()) return g;
    }
    // A bare name that no active top-level object has may match at any depth. A path with a slash
    // gets no such second pass.
    if (first.size() == path.size())
        for (auto& o : world.objects())
            if (!o->destroyed() && o->name() == path && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> walkAllWithTag(const World& world, std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : world.objects())
        if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// Compares every name and tag the world holds (and those the case asks for besides).
void expectLookupsMatchTheWalk(const World& world, const std::vector<std::string>& extra,
                               const std::string& where) {
    // The extra strings go into both sets, so one list in a case can hold paths, names and tags.
    std::set<std::string> names(extra.begin(), extra.end()), tags(extra.begin(), extra.end());
    for (auto& o : world.objects()) {
        names.insert(o->name());
        tags.insert(o->tag());
    }
    // No case uses these two, so the answer for something absent is compared at each check too.
    names.insert("Nobody");
    tags.insert("NoTag");
    for (const std::string& n : names)
        EXPECT_EQ(world.find(n), walkFind(world, n)) << where << ": find " << n;
    for (const std::string& t : tags) {
        std::vector<GameObject*> all = walkAllWithTag(world, t);
        // Compares the pointers in order, so a right set in the wrong order fails as well.
        EXPECT_EQ(world.findAllWithTag(t), all) << where << ": all with tag " << t;
        EXPECT_EQ(world.findWithTag(t), all.empty() ? nullptr : all.front()) << where << ": tag " << t;
    }
}

// Renames its object as it is created, and leaves an object of the same name as it goes.
struct Renamer : Component {
    std::string to;
    void onCreate() override { gameObject().setName(to); }
    // Runs while objects are being destroyed, so the world gains an object, a name and a tag in
    // the middle of removing others.
    void onDestroy() override { world().createObject(to)->setTag("Ash"); }
};

// run changes the world step by step and calls check after each one, so a lookup that goes stale
// fails at the step that caused it and not at the end.
struct Case {
    const char* name;
    std::vector<std::string> paths;  // paths (and names or tags) to ask for besides the world's own
    // Builds the world, calling check wherever the lookups must agree.
    std::function<void(World&, const std::function<void(const char*)>& check)> run;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"inactive objects and objects below inactive parents are skipped",
         {"Box/Lid", "Box/Lid/Knob", "Crate/Lid"},
         [](World& w, auto& check) {
             GameObject* box = w.createObject("Box");
             GameObject* lid = w.createObject("Lid", box);
             w.createObject("Knob", lid)->setTag("Knob");
             // Made after the Lid inside the box, yet find("Lid") must give this one: top-level
             // objects are tried first.
             w.createObject("Lid")->setTag("Spare");
             box->setTag("Box");
             check("all active");
             lid->setActive(false);
             check("lid off");
             box->setActive(false);
             check("box off too");
             // The lid's own flag is on again, but the box above it is still off, so the lid and
             // its knob stay hidden.
             lid->setActive(true);
             check("box off, lid on");
             box->setActive(true);
             check("all back on");
         }},
        {"the first made wins, and a top-level object before a deeper one",
         {"A/B", "B/A", "A/C"},
         [](World& w, auto& check) {
             GameObject* a1 = w.createObject("A");
             w.createObject("B", a1)->setTag("T");
             w.createObject("B")->setTag("T");
             GameObject* a2 = w.createObject("A");
             // The first A has no C, so "A/C" must be found by going on to the second A.
             w.createObject("C", a2)->setTag("T");
             w.createObject("A", a2)->setTag("T");
             check("made");
             a1->setActive(false);
             check("first A off");
             a1->setActive(true);
             // Moving it below a1 ends its turn as a root, so paths that begin with "A" can start
             // only at a1.
             a2->transform().setParent(a1);
             check("second A below the first");
             // Back at the top it still comes after a1: the order follows creation, not the time
             // of the last move.
             a2->transform().setParent(nullptr);
             check("and back to the top");
         }},
        {"objects queued for destruction, now or later, and what goes with them",
         {"Ship/Wing", "Ship/Wing/Light"},
         [](World& w, auto& check) {
             GameObject* ship = w.createObject("Ship");
             GameObject* wing = w.createObject("Wing", ship);
             w.createObject("Light", wing)->setTag("Lamp");
             GameObject* spare = w.createObject("Ship");
             spare->setTag("Lamp");
             GameObject* later = w.createObject("Wing");
             check("made");
             w.destroy(ship);
             w.destroy(later, 0.5);
             check("queued");
             // Checked before and after the flush, since the lookups must be right both while the
             // objects are only queued and once they are gone.
             w.flushDestroyed();
             check("flushed");
             // 40 frames of 0.02 s make 0.8 s, well past the 0.5 s delay.
             for (int i = 0; i < 40; ++i) w.frame(1.0 / 50);
             check("the delayed one went");
             w.destroy(spare);
             w.frame(1.0 / 50);
             check("all gone");
             // The last holder of this name and tag has gone, so a lookup that kept something for
             // either would show it here.
             w.createObject("Ship")->setTag("Lamp");
             check("made again");
         }},
        {"renamed and re-tagged objects keep their place in creation order",
         {},
         [](World& w, auto& check) {
             GameObject* first = w.createObject("Early");
             GameObject* mid = w.createObject("Middle");
             GameObject* last = w.createObject("Late");
             // Tagged in the opposite order to creation on purpose: the list for "Hot" must still
             // give mid before last.
             last->setTag("Hot");
             mid->setTag("Hot");
             check("made");
             // Two objects now share the name and the older still wins. After the next rename
             // "Early" belongs to the last made alone.
             last->setName("Early");
             check("the last made takes the first one's name");
             first->setName("Late");
             check("and the first takes the last one's");
             first->setTag("Hot");
             mid->setTag("Cold");
             // It has this tag already. Setting it again must neither list it twice nor change its
             // place.
             last->setTag("Hot");
             check("re-tagged");
             mid->setName("Middle");
             mid->setTag("Cold");
             check("given the name and tag it has");
             w.destroy(first);
             // The object is on its way out, so the new name and tag must not bring it back into
             // the lookups or hide mid, which has both.
             first->setName("Middle");
             first->setTag("Cold");
             check("renamed while queued for destruction");
             w.flushDestroyed();
             check("flushed");
         }},
        {"objects made from templates, renamed while they wake, and made while others go",
         {"Turret/Barrel", "Turret/Barrel/Tip", "Gun/Barrel", "Shell"},
         [](World& w, auto& check) {
             std::vector<std::string> errors;
             // Radar shares the tag of Barrel but starts inactive, so each copy adds one object to
             // the "Gun" list, not two.
             ASSERT_TRUE(w.templates().add("Turret",
                                           json::parse(R"({"name": "Turret", "tag": "Enemy", "children": [
                   {"name": "Barrel", "tag": "Gun", "children": [{"name": "Tip"}]},
                   {"name": "Radar", "active": false, "tag": "Gun"}]})"),
                                           errors));
             GameObject* t1 = w.instantiate({"Turret"});
             GameObject* t2 = w.instantiate({"Turret"}, Vec3(1, 2, 0));
             // This copy hangs below t1, so it goes when t1 is destroyed further down.
             w.instantiate({"Turret"}, Vec3(3, 4, 0), 0, t1);
             check("three copies, one below another");
             // "Gun" is now an object's name as well as a tag. "Gun/Barrel" leads into this copy,
             // and "Turret/Barrel" into t1.
             t2->setName("Gun");
             auto* r = w.createObject("Shell")->addComponent<Renamer>();
             r->to = "Casing";
             check("renamed");
             w.destroy(t1);
             // As it goes it leaves a new object with its name and the tag "Ash", which the
             // lookups must find after the flush.
             w.destroy(&r->gameObject());
             w.flushDestroyed();
             check("a copy and the renamed object went");
         }},
        {"objects kept across scene loads stay first",
         {"Hud/Score", "Level/Exit"},
         [](World& w, auto& check) {
             w.scenes().registerScene(0, "One", json::parse(R"({"name": "One", "objects": [
               {"name": "Hud", "tag": "UI", "children": [{"name": "Score", "tag": "UI"}]},
               {"name": "Level", "tag": "Map", "children": [{"name": "Exit"}]}]})"));
             // Nearly the same as the first scene, but Exit has a tag here, so the "Map" list
             // shows which scene the objects came from.
             w.scenes().registerScene(1, "Two", json::parse(R"({"name": "Two", "objects": [
               {"name": "Hud", "tag": "UI", "children": [{"name": "Score", "tag": "UI"}]},
               {"name": "Level", "tag": "Map", "children": [{"name": "Exit", "tag": "Map"}]}]})"));
             w.createObject("Level")->setTag("Map");
             w.scenes().loadScene(0);
             ASSERT_FALSE(w.scenes().failed());
             check("first scene");
             // The kept Hud is older than the one the next scene makes, so find("Hud") must go on
             // giving it.
             w.find("Hud")->keepAcrossLoads();
             w.scenes().loadScene(1);
             ASSERT_FALSE(w.scenes().failed());
             check("second scene, the kept Hud first");
             w.scenes().loadScene(0);
             w.frame(1.0 / 50);
             check("first scene again");
         }},
    };
    return table;
}

TEST(Lookups, ByNamePathAndTagGiveWhatAWalkOverEveryObjectGives) {
    for (const Case& c : cases()) {
        World world;
        // A new world for each case keeps objects and ids apart, and the step's name goes into
        // each message to show where the lookups and the walk part.
        c.run(world, [&](const char* step) {
            expectLookupsMatchTheWalk(world, c.paths, std::string(c.name) + " / " + step);
        });
    }
}

}  // namespace
