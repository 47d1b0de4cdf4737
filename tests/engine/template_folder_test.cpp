// Templates kept in sub-folders: named by their file alone, and one name only once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/context.h"
#include "engine/core/template_library.h"

namespace fs = std::filesystem;

TEST(TemplateFolder, SubFoldersLoadAndATwiceUsedNameIsAnError) {
    fs::path dir = fs::temp_directory_path() / ("dashlight-templates-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // A file stream makes no folders, so they are created first. The stream is a temporary that
    // closes at the end of its statement, which puts the text on disk before loadFolder reads it.
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    };
    write("Star.json", R"({"name": "Star"})");
    write("enemies/Spark.json", R"({"name": "Spark"})");
    write("enemies/bosses/Big.json", R"({"name": "Big"})");
    // The clash comes from the file name: the "name" inside differs from that of the first Star.
    write("effects/Star.json", R"({"name": "Other star"})");

    engine::Context context;
    engine::TemplateLibrary lib(context);
    std::vector<std::string> errors;
    // A duplicate fails the call as a whole, yet the other templates are loaded and usable.
    EXPECT_FALSE(lib.loadFolder(dir, errors));
    EXPECT_TRUE(lib.has("Spark") && lib.has("Big") && lib.has("Star"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a template named \"Star\" is already defined"), std::string::npos) << errors[0];
    fs::remove_all(dir);
}
