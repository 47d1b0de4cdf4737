// Fields from JSON, scenes and templates: values land, references resolve, and bad data is rejected
// with the file, the JSON path and the reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/asset_library.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "core/object_builder.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

using namespace engine;
using nlohmann::json;

namespace {
// Loads scenes and templates from JSON text and files into fresh worlds, then checks the objects
// built or the errors reported. Two components serve as probes: one has a field of each kind under
// test and notes what it held on waking, the other asks for scene loads from inside a scene's
// build. Both are registered by name before the tests run, because the JSON refers to them by that
// name. Later tests cover template copies, the timing of direct and background loads, asset
// lifetime, and scenes and templates spread over several files.
struct Tunable : Component {
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string label;
    Vec2 offset;
    Color tint;
    std::vector<float> bands;
    Ref<GameObject> target;
    Ref<Tunable> peer;
    TemplateRef spawn;
    float seenInCreate = -1;
    bool targetSeenInCreate = false;
    // Copies what the fields hold at waking, so a test can tell early from late assignment. With a
    // speed of 3.5 in the scene, seenInCreate is 3.5 if values land first, 1 if the default was
    // still there, and -1 if this hook never ran.
    void onCreate() override {
        seenInCreate = speed;
        targetSeenInCreate = static_cast<bool>(target);
    }
    // The strings are the keys the JSON uses and the names that error messages quote. A key
    // missing from this list is reported as an unknown field, so a new member needs an entry here
    // before scene data can set it.
    static void fields(Fields<Tunable>& f) {
        f("speed", &Tunable::speed)("count", &Tunable::count)("flag", &Tunable::flag)("label", &Tunable::label);
        f("offset", &Tunable::offset)("tint", &Tunable::tint)("bands", &Tunable::bands);
        f("target", &Tunable::target)("peer", &Tunable::peer)("spawn", &Tunable::spawn);
    }
};
// Asks for a scene load as it wakes, twice over: a scene that moves on at once.
struct SceneHopper : Component {
    // Scene data supplies the number; no test here registers a scene under -1.
    int to = -1;
    void onCreate() override {
        world().scenes().loadScene(to);
        world().scenes().loadScene(to);
    }
    static void fields(Fields<SceneHopper>& f) { f("to", &SceneHopper::to); }
};
// The constructor of the one static object runs during static initialisation, before main starts
// the tests. The names given must match the "type" strings in the JSON exactly.
struct Registered {
    Registered() {
        TypeRegistry::instance().addComponent<Tunable>("Tunable");
        TypeRegistry::instance().addComponent<SceneHopper>("SceneHopper");
    }
} registered;

// Wraps an array of objects as a whole scene document. The name inside is the same for each
// caller; the name a listener hears is the one given to registerScene, as in "0First" further
// down.
json scene(json objects) { return json{{"name", "Test"}, {"objects", std::move(objects)}}; }
}  // namespace

TEST(Fields, SceneValuesAndReferencesAreInPlaceBeforeAnyComponentRuns) {
    World world;
    std::vector<std::string> errors;
    // The template goes in before the scene because a scene that names an unknown template fails
    // to load.
    ASSERT_TRUE(world.templates().add("Thing", json::parse(R"({"name": "Thing"})"), errors));
    // A refers to B and to B's child before either appears in the array, and that child is
    // inactive. References therefore have to be resolved against the whole scene, not against the
    // objects built so far.
    world.scenes().registerScene(0, "Test", scene(json::parse(R"([
      {"name": "A", "position": [1, 2], "tag": "Player", "components": [
        {"type": "Tunable", "speed": 3.5, "count": 7, "flag": true, "label": "é", "offset": [1, -1],
         "tint": "#ff000080", "bands": [1, 2.5], "target": "B/Inner", "peer": "B", "spawn": "Thing"}]},
      {"name": "B", "components": [{"type": "Tunable"}], "children": [{"name": "Inner", "active": false}]}
    ])")));
    // Outside a frame the load takes effect within the call, so the objects can be looked up
    // without running a frame.
    world.scenes().loadScene(0);
    ASSERT_FALSE(world.scenes().failed()) << world.scenes().loadErrors()[0];
    auto* t = world.find("A")->getComponent<Tunable>();
    EXPECT_FLOAT_EQ(t->speed, 3.5f);
    EXPECT_FLOAT_EQ(t->seenInCreate, 3.5f);
    EXPECT_TRUE(t->targetSeenInCreate);
    EXPECT_EQ(t->count, 7);
    EXPECT_TRUE(t->flag);
    EXPECT_EQ(t->label, "é");
    EXPECT_EQ(t->offset, Vec2(1, -1));
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(t->tint.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(t->bands, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(t->target->name(), "Inner");
    // The JSON names only the object B; the field's type decides which of its components the
    // reference takes.
    EXPECT_EQ(t->peer.get(), world.find("B")->getComponent<Tunable>());
    EXPECT_EQ(t->spawn.name, "Thing");
    EXPECT_EQ(world.find("A")->tag(), "Player");
}

TEST(Fields, BadSceneDataNamesFilePathAndProblem) {
    struct Case {
        const char* objects;
        const char* expect;
    } cases[] = {
        {R"([{"name": "A", "components": [{"type": "Tunable", "sped": 1}]}])",
         "/objects/0/components/0/sped: unknown field \"sped\" of Tunable"},
        {R"([{"name": "A", "components": [{"type": "Tunable", "speed": "fast"}]}])",
         "/objects/0/components/0/speed: expected a number"},
        {R"([{"name": "A", "components": [{"type": "Tunable", "target": "Nowhere"}]}])",
         "/objects/0/components/0/target: no object at \"Nowhere\""},
        {R"([{"name": "A", "components": [{"type": "Nope"}]}])", "/objects/0/components/0/type: unknown component type"},
        {R"([{"name": "A", "colour": 1}])", "/objects/0/colour: unknown key"},
        {R"([{"name": "A", "children": [{"name": "B", "position": [1]}]}])", "/objects/0/children/0/position"},
        {R"([{"name": "A", "components": [{"type": "Tunable", "bands": [1, "x"]}]}])",
         "/objects/0/components/0/bands/1: expected a number"},
        {R"([{"name": "A", "components": [{"type": "Tunable", "peer": "B"}]}, {"name": "B"}])",
         "/objects/0/components/0/peer: object \"B\" has no Tunable"},
        {R"([{"name": "A", "components": [{"type": "Tunable", "spawn": "Nothing"}]}])",
         "/objects/0/components/0/spawn: no template named \"Nothing\""},
        // A name that is no string, where a reference looks for an object by name (once a crash).
        {R"([{"name": [0, 2]}, {"name": "B", "components": [{"type": "Tunable", "target": "A"}]}])",
         "/objects/0/name"},
    };
    // Each case gets a world of its own, so the object count and the first error belong to that
    // case alone. The expected text is searched for inside the message, so it may leave out what
    // comes before the JSON path and after the reason.
    for (auto& c : cases) {
        World world;
        world.scenes().registerScene(0, "Bad", scene(json::parse(c.objects)));
        world.scenes().loadScene(0);
        ASSERT_TRUE(world.scenes().failed()) << c.objects;
        EXPECT_NE(world.scenes().loadErrors()[0].find(c.expect), std::string::npos)
            << world.scenes().loadErrors()[0] << "\n expected: " << c.expect;
        EXPECT_EQ(world.objectCount(), 0u) << "a failed load builds nothing";
    }
}

TEST(Fields, MissingAndMalformedSceneFilesAreNamed) {
    World world;
    // The path is only looked at for errors once the scene is loaded, so the failure is checked
    // after loadScene.
    world.scenes().registerScene(0, "Missing", std::filesystem::path("/nonexistent/scene.json"));
    world.scenes().loadScene(0);
    ASSERT_TRUE(world.scenes().failed());
    EXPECT_NE(world.scenes().loadErrors()[0].find("/nonexistent/scene.json"), std::string::npos);
}

TEST(Templates, CopiesResolveReferencesWithinTheCopy) {
    World world;
    std::vector<std::string> errors;
    // Paths in a template start at its root: "Eye" is the root's child, and "." is the object
    // holding the component.
    ASSERT_TRUE(world.templates().add("Pair", json::parse(R"(
      {"name": "Root", "components": [{"type": "Tunable", "target": "Eye", "peer": "."}],
       "children": [{"name": "Eye"}]})"), errors));
    // Two copies are needed to show the scope of a lookup. With both in the world there are two
    // objects called Eye, and a search of the whole world could give the second copy the first
    // one's child.
    GameObject* a = world.instantiate(TemplateRef{"Pair"}, Vec3(3, 4, 0));
    GameObject* b = world.instantiate(TemplateRef{"Pair"});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getComponent<Tunable>()->target.get(), a->transform().find("Eye"));
    EXPECT_EQ(b->getComponent<Tunable>()->target.get(), b->transform().find("Eye"));
    EXPECT_EQ(a->getComponent<Tunable>()->peer.get(), a->getComponent<Tunable>());
    EXPECT_EQ(a->transform().position(), Vec3(3, 4, 0));

    // The same error list was passed to the earlier add, so the newest message is read from its
    // end. The last argument is the file name that the message has to carry.
    EXPECT_FALSE(world.templates().add("Broken", json::parse(R"({"name": "R", "components": [{"type": "Tunable", "target": "Gone"}]})"), errors, "broken.json"));
    EXPECT_NE(errors.back().find("broken.json"), std::string::npos);
}

TEST(Scenes, PersistentObjectsSurviveLoadsAndListenersHearEachLoad) {
    World world;
    world.scenes().registerScene(0, "First", scene(json::parse(R"([{"name": "Keeper"}, {"name": "Local"}])")));
    world.scenes().registerScene(1, "Game", scene(json::parse(R"([{"name": "Other"}])")));
    std::vector<std::string> heard;
    world.scenes().addLoadedListener([&](int n, const std::string& name) { heard.push_back(std::to_string(n) + name); });
    world.scenes().loadScene(0);
    // The mark has to be set before the next load, which removes the unmarked Local.
    world.find("Keeper")->keepAcrossLoads();
    world.frame(0.016);
    // Loading by name finds the scene registered as 1, so the listener and the history still
    // receive its number.
    world.scenes().loadScene("Game");
    world.frame(0.016);  // direct loads land at the end of the frame
    EXPECT_NE(world.find("Keeper"), nullptr);
    EXPECT_EQ(world.find("Local"), nullptr);
    EXPECT_NE(world.find("Other"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"0First", "1Game"}));
    EXPECT_EQ(world.scenes().history(), (std::vector<int>{0, 1}));
}

TEST(Scenes, ALoadAskedForWhileASceneWakesHappensOnceAtTheFramesEnd) {
    World world;
    // The hopper comes first on purpose. If its request ran at once, the scene would be replaced
    // before the second object was built, and the lookups below would miss it.
    world.scenes().registerScene(0, "Hop", scene(json::parse(R"([
        {"name": "Hopper", "components": [{"type": "SceneHopper", "to": 1}]},
        {"name": "Woken after it", "components": [{"type": "Tunable"}]}])")));
    world.scenes().registerScene(1, "Landing", scene(json::parse(R"([{"name": "Landed"}])")));
    world.scenes().loadScene(0);
    // The first scene is whole: the load it asked for did not run inside its build.
    EXPECT_EQ(world.scenes().history(), (std::vector<int>{0}));
    ASSERT_NE(world.find("Woken after it"), nullptr);
    EXPECT_NE(world.find("Woken after it")->getComponent<Tunable>(), nullptr);
    world.frame(0.016);
    // Two requests were made, yet the history gains a single 1. The further frame below would show
    // a second load if one request were still waiting.
    EXPECT_EQ(world.scenes().history(), (std::vector<int>{0, 1}));
    EXPECT_NE(world.find("Landed"), nullptr);
    EXPECT_EQ(world.find("Hopper"), nullptr);
    world.frame(0.016);
    EXPECT_EQ(world.scenes().history(), (std::vector<int>{0, 1}));
}

TEST(Scenes, CheckingAFileLeavesTheLayerTableAlone) {
    Context context;
    // The layer table is asked without a context, so the name must be one that nothing else in the
    // test program registers. An index of -1 means the name is unknown.
    const char* layer = "Named Only In A Checked File";
    std::vector<std::string> errors;
    ASSERT_TRUE(ObjectBuilder::check(
        context, json::parse(R"([{"name": "A", "layer": "Named Only In A Checked File"}])"), "checked.json",
        "/objects", false, errors))
        << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(Layers::index(layer), -1);
}

namespace {
// Counts its living instances, which lets a test see whether the library has destroyed one without
// touching freed memory.
struct CountedAsset : Asset {
    static inline int alive = 0;
    int value = 7;
    CountedAsset() { ++alive; }
    ~CountedAsset() override { --alive; }
};
}  // namespace

TEST(Assets, ASecondAssetOfANameLeavesReferencesToTheFirstValid) {
    Context context;
    AssetLibrary& lib = context.assets();
    // The counter is static and shared by the whole program, so the test compares against its
    // starting value and not against zero.
    const int before = CountedAsset::alive;
    auto* first = static_cast<CountedAsset*>(lib.add("twice-added", std::make_unique<CountedAsset>()));
    // The reference is taken before the second add, because the point is what that add does to
    // references already held.
    AssetRef<CountedAsset> ref{first};
    auto* second = static_cast<CountedAsset*>(lib.add("twice-added", std::make_unique<CountedAsset>()));
    EXPECT_EQ(CountedAsset::alive, before + 2) << "the first one was freed under its references";
    EXPECT_EQ(ref->value, 7);
    // The name now leads to the newer asset, and the listing holds one entry, while the older
    // asset stays alive for the reference above.
    EXPECT_EQ(lib.find("twice-added"), second);
    EXPECT_EQ(lib.all<CountedAsset>().size(), 1u) << "one asset a name";
}

TEST(Scenes, BackgroundLoadReportsProgressAndWaitsForActivation) {
    World world;
    world.scenes().registerScene(0, "A", scene(json::parse(R"([{"name": "InA"}])")));
    world.scenes().registerScene(1, "B", scene(json::parse(R"([{"name": "InB"}])")));
    world.scenes().loadScene(0);
    auto op = world.scenes().loadSceneAsync(1);
    // Must be switched off before the first frame runs, or the new scene could take over before
    // the waiting is observed.
    op->allowSceneActivation = false;
    // Lower than any progress value, so the first comparison holds.
    float last = -1;
    for (int i = 0; i < 10; ++i) {
        world.frame(0.016);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    // Without permission to activate, progress stops at 0.9 however many frames pass, and the old
    // scene stays in place. One frame after permission is given, the swap is complete.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(world.find("InA"), nullptr);
    op->allowSceneActivation = true;
    world.frame(0.016);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.find("InA"), nullptr);
    EXPECT_NE(world.find("InB"), nullptr);
}

namespace {
// A scratch folder for one test, removed with everything in it when the object goes out of scope.
// The process id in its name keeps test processes running at the same time apart.
struct DataDir {
    std::filesystem::path path;
    DataDir() {
        path = std::filesystem::temp_directory_path() / ("dashlight-fields-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "templates");
    }
    // Uses the overload that reports through an error code, because an exception leaving a
    // destructor would end the program.
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // The stream is a temporary, so the file is flushed and closed by the end of that statement
    // and can be read as soon as the path is returned. Writing a name again replaces the old
    // contents. Names may start with "templates/", since the constructor makes that folder.
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return path / name;
    }
};
}  // namespace

TEST(Fields, FileErrorsNameTheFileThePathInItAndTheProblem) {
    DataDir dir;
    // Bar is valid as long as the including scene has a World with a Tunable. The misspelt field
    // sits in the second object, hence index 1 in the expected path, which counts within this part
    // and not within the merged scene.
    dir.write("hud.json", R"({"objects": [{"name": "Bar", "components": [{"type": "Tunable", "peer": "World"}]},
                                            {"name": "Bad", "components": [{"type": "Tunable", "sped": 1}]}]})");
    dir.write("ok_part.json", R"({"objects": [{"name": "Bar", "components": [{"type": "Tunable", "peer": "World"}]}]})");
    struct Case {
        const char* what;
        std::string scene;
        std::string expected;  // after the folder
    } cases[] = {
        {"syntax", "{\"objects\": [\n  {\"name\": \"A\",, }]}", "/scene.json: /: not valid JSON (at line 2, column"},
        {"part", R"({"objects": [{"name": "World", "components": [{"type": "Tunable"}]}], "include": ["hud.json"]})",
         "/hud.json: /objects/1/components/0/sped: unknown field"},
        {"missing part", R"({"objects": [], "include": ["gone.json"]})", "/gone.json: cannot open the file (missing?)"},
        {"path into a part", R"({"objects": [{"name": "A", "components": [{"type": "Tunable", "target": "Bar/X"}]}],
                                "include": ["ok_part.json"]})",
         "/scene.json: /objects/0/components/0/target: no object at \"Bar/X\""},
    };
    // Each pass overwrites scene.json, while the two parts written above stay. In the last case
    // Bar exists but has no child X, and the error names the scene file because the reference is
    // written there, not in the part.
    for (const Case& c : cases) {
        World world;
        world.scenes().registerScene(0, "S", dir.write("scene.json", c.scene));
        world.scenes().loadScene(0);
        ASSERT_TRUE(world.scenes().failed()) << c.what;
        std::string expected = dir.path.string() + c.expected;
        EXPECT_NE(world.scenes().loadErrors()[0].find(expected), std::string::npos)
            << c.what << ": " << world.scenes().loadErrors()[0] << "\n expected: " << expected;
    }
    // References from a part to the scene file's objects resolve.
    World world;
    // World is defined here and used by Bar in the part, the opposite direction to the failing
    // case above.
    world.scenes().registerScene(0, "S", dir.write("scene.json", R"({"objects": [{"name": "World",
        "components": [{"type": "Tunable"}]}], "include": ["ok_part.json"]})"));
    world.scenes().loadScene(0);
    ASSERT_FALSE(world.scenes().failed()) << world.scenes().loadErrors()[0];
    EXPECT_EQ(world.find("Bar")->getComponent<Tunable>()->peer.get(), world.find("World")->getComponent<Tunable>());

    // A template file's paths start at its one object.
    dir.write("templates/Enemy.json", R"({"name": "Enemy", "components": [{"type": "Tunable", "speed": "x"}]})");
    // The text breaks off after the key, so this file fails while being parsed, before any field
    // could be checked.
    dir.write("templates/Torn.json", R"({"name": )");
    // Templates may name each other whatever the order of their files.
    dir.write("templates/A.json", R"({"name": "A", "components": [{"type": "Tunable", "spawn": "B"}]})");
    // A and B name each other, so neither order of loading would let both pass if names were
    // checked one file at a time.
    dir.write("templates/B.json", R"({"name": "B", "components": [{"type": "Tunable", "spawn": "A"}]})");
    dir.write("templates/C.json", R"({"name": "C", "components": [{"type": "Tunable", "spawn": "Gone"}]})");
    std::vector<std::string> errors;
    // One bad file is enough for a false result, but the good templates are still added, as the
    // has checks below show.
    EXPECT_FALSE(world.templates().loadFolder(dir.path / "templates", errors));
    // The order matters to the checks that follow. Torn comes first although its name sorts last,
    // because syntax errors are reported ahead of errors in fields and references; C and Enemy
    // then follow by name.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find((dir.path / "templates/Torn.json").string() + ": /: not valid JSON (at line 1"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(errors[1], (dir.path / "templates/C.json").string() + ": /components/0/spawn: no template named \"Gone\"");
    EXPECT_EQ(errors[2], (dir.path / "templates/Enemy.json").string() + ": /components/0/speed: expected a number");
    EXPECT_TRUE(world.templates().has("A") && world.templates().has("B"));
    EXPECT_FALSE(world.templates().has("C"));
}
