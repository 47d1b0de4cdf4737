// Loads arbitrary bytes as a scene file and as a template, the way the game reads its data: the
// text is parsed, checked, and, when it passes, built into a world that then runs a few frames, and
// the template is copied into it. A bad file must end in messages, never in a crash, a hang or a
// sanitizer report. The first byte picks what the rest is: a scene, a template, or both (a scene
// whose objects copy the template by reference).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"

namespace {

// A component with a field of every kind the data files use.
struct Row {
    int count = 0;
    std::string label;
    std::vector<float> weights;
    static constexpr bool isRecord = true;
    static void fields(engine::Fields<Row>& f) { f("count", &Row::count)("label", &Row::label)("weights", &Row::weights); }
};
enum class Mode { Off, On, Auto };

struct Everything : engine::Component {
    bool flag = false;
    int number = 0;
    float amount = 0;
    std::string text;
    engine::Vec2 point;
    engine::Vec3 place;
    engine::Color tint;
    engine::TemplateRef copy;
    engine::SpriteRef sprite;
    std::vector<int> list;
    std::vector<Row> rows;
    engine::Ref<engine::GameObject> other;
    std::vector<engine::Ref<engine::GameObject>> others;
    void onUpdate() override {
        if (!copy.empty() && number == 7) world().instantiate(copy, place, amount);
    }
    static void fields(engine::Fields<Everything>& f) {
        f("flag", &Everything::flag)("number", &Everything::number)("amount", &Everything::amount);
        f("text", &Everything::text)("point", &Everything::point)("place", &Everything::place);
        f("tint", &Everything::tint)("copy", &Everything::copy)("sprite", &Everything::sprite);
        f("list", &Everything::list)("rows", &Everything::rows)("other", &Everything::other);
        f("others", &Everything::others);
    }
};

bool setUp() {
    engine::Log::instance().setEcho(false);
    engine::registerPhysicsTypes();
    engine::TypeRegistry::instance().addComponent<Everything>("Everything");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = setUp();
    (void)ready;
    if (size < 1) return 0;
    const int what = data[0] % 3;
    nlohmann::json j = nlohmann::json::parse(data + 1, data + size, nullptr, false);
    if (j.is_discarded()) return 0;

    engine::World world;
    std::vector<std::string> errors;
    if (what != 0) {
        nlohmann::json tpl = what == 1 ? j : nlohmann::json{{"name", "Copy"}, {"components", {{{"type", "Everything"}}}}};
        world.templates().add("Copy", tpl, errors);
    }
    nlohmann::json scene = what == 1 ? nlohmann::json{{"name", "s"}, {"objects", {{{"name", "A"}, {"components", {{{"type", "Everything"}, {"copy", "Copy"}, {"number", 7}}}}}}}}
                                     : j;
    world.scenes().registerScene(0, "Fuzz", scene);
    world.scenes().loadScene(0);
    // A few frames: starts, updates, physics steps with contacts, copies of the template, destruction.
    for (int i = 0; i < 4 && !world.scenes().failed(); ++i) world.frame(1.0 / 50);
    return 0;
}
