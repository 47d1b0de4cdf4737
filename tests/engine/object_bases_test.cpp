// Bases: what a template or object that names a base ends up as, and the mistakes in naming one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "core/object_bases.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace fs = std::filesystem;
using nlohmann::json;

// Checks that JSON descriptions can build on a named base, first as a plain merge of two
// documents, then through the two places where names are looked up: a folder of template files and
// the object list of a scene. The merge rows are data that one parameterized test parses and
// compares. The later tests add physics types and templates before anything that uses them is
// loaded, then look at the finished objects or at the collected error texts.
struct MergeCase {
    const char* what;
    const char* base;
    const char* over;
    const char* merged;
};

class BaseMerge : public ::testing::TestWithParam<MergeCase> {};

// Parsed values are compared, not text, so spacing and key order do not matter while the order
// inside lists does.
TEST_P(BaseMerge, LaysTheObjectOverItsBase) {
    const MergeCase& c = GetParam();
    EXPECT_EQ(engine::ObjectBases::merge(json::parse(c.base), json::parse(c.over)), json::parse(c.merged))
        << c.what;
}

// The overlay's own "base" key must be gone from the result, as the first row shows. In the "Text"
// row the bare first entry only holds a place: it leaves "a" alone so that the next entry pairs
// with "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseMerge,
    ::testing::Values(
        MergeCase{"plain values replace, objects merge by key, other lists replace",
                  R"({"name": "A", "scale": [1, 1], "meta": {"a": 1, "b": 2}})",
                  R"({"base": "A", "scale": [2, 2, 1], "meta": {"b": 3}})",
                  R"({"name": "A", "scale": [2, 2, 1], "meta": {"a": 1, "b": 3}})"},
        MergeCase{
            "components merge by type, in the base's order; a new type is appended",
            R"({"components": [{"type": "Rigidbody", "drag": 1}, {"type": "CircleCollider", "radius": 1}]})",
            R"({"components": [{"type": "CircleCollider", "radius": 2}, {"type": "AudioSource"}]})",
            R"({"components": [{"type": "Rigidbody", "drag": 1}, {"type": "CircleCollider", "radius": 2},
                                     {"type": "AudioSource"}]})"},
        MergeCase{"the second component of a type goes over the base's second of that type",
                  R"({"components": [{"type": "Text", "text": "a"}, {"type": "Text", "text": "b"}]})",
                  R"({"components": [{"type": "Text"}, {"type": "Text", "text": "c"}]})",
                  R"({"components": [{"type": "Text", "text": "a"}, {"type": "Text", "text": "c"}]})"},
        MergeCase{
            "children merge by name, at any depth",
            R"({"children": [{"name": "Eye", "children": [{"name": "Pupil", "rotation": 1}]}, {"name": "Tail"}]})",
            R"({"children": [{"name": "Eye", "children": [{"name": "Pupil", "rotation": 5}]}, {"name": "Fin"}]})",
            R"({"children": [{"name": "Eye", "children": [{"name": "Pupil", "rotation": 5}]}, {"name": "Tail"},
                                   {"name": "Fin"}]})"}));

TEST(TemplateBases, ChainsMergeAndMistakesNameTheFileAndPath) {
    engine::registerPhysicsTypes();
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("dashlight-bases-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the folder is loaded.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("Small.json", R"({"name": "Small", "components": [{"type": "CircleCollider", "radius": 1}]})");
    // A base may itself have a base, and may come later in the folder.
    write("Big.json", R"({"base": "Middle", "name": "Big", "scale": [3, 3]})");
    write("Middle.json",
          R"({"base": "Small", "name": "Middle", "components": [{"type": "CircleCollider", "radius": 2}]})");
    write("Loop1.json", R"({"base": "Loop2"})");
    write("Loop2.json", R"({"base": "Loop1"})");
    // The wrong name sits in a child, so the reported path has to lead into the list.
    write("Typo.json", R"({"name": "T", "children": [{"name": "Kid", "base": "Smal"}]})");

    engine::Context context;
    engine::TemplateLibrary lib(context);
    std::vector<std::string> errors;
    // One bad file makes the call return false, yet the good templates are kept, which the next
    // check relies on.
    EXPECT_FALSE(lib.loadFolder(dir, errors));
    ASSERT_TRUE(lib.has("Big")) << ::testing::PrintToString(errors);
    // The radius passes down the chain: Small says 1, Middle replaces it with 2, and Big inherits
    // 2 without naming components.
    EXPECT_EQ(
        lib.find("Big")->object,
        json::parse(
            R"({"name": "Big", "scale": [3, 3], "components": [{"type": "CircleCollider", "radius": 2}]})"));
    auto has = [&](const std::string& text) {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Loop2.json: /base: the bases go round in a cycle (Loop1 -> Loop2 -> Loop1)"))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("Typo.json: /children/0/base: no template named \"Smal\""))
        << ::testing::PrintToString(errors);
    // The cycle counts as one error, not one for each file in it.
    EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    fs::remove_all(dir);
}

TEST(TemplateBases, ASceneObjectNamesATemplateAsItsBase) {
    engine::registerPhysicsTypes();
    engine::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(world.templates().add(
        "Bar",
        json::parse(R"({"name": "Bar", "tag": "Bar", "children": [{"name": "Fill", "scale": [1, 1]}]})"),
        errors));
    // Left changes only its name. Right's "Fill" matches the template's child by name, so it
    // rescales that child.
    world.scenes().registerScene(0, "Bars", json::parse(R"({"objects": [
        {"base": "Bar", "name": "Left"},
        {"base": "Bar", "name": "Right", "children": [{"name": "Fill", "scale": [2, 1]}]}]})"));
    world.scenes().loadScene(0);
    ASSERT_FALSE(world.scenes().failed()) << ::testing::PrintToString(world.scenes().loadErrors());
    // A fatal check, because the found pointers are dereferenced below.
    ASSERT_NE(world.find("Left/Fill"), nullptr);
    EXPECT_EQ(world.find("Left")->tag(), "Bar");
    // Left still has the template's scale, so Right's override did not leak into the shared
    // template.
    EXPECT_FLOAT_EQ(world.find("Left/Fill")->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(world.find("Right/Fill")->transform().localScale().x, 2);
}
