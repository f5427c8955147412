// content/build.json: the scenes in build order, and the messages for a broken list.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/scene_loader.hpp"
#include "scene_test_support.hpp"

namespace scene_test {
namespace {

TEST(BuildOrder, ReadsTheScenesInOrder) {
    ContentFolder content;
    content.write("build.json", R"({"scenes": [
        {"name": "Splash", "file": "scenes/splash.json"},
        {"name": "Menu", "file": "scenes/menu.json"},
        {"name": "Level01", "file": "scenes/level01.json"}]})");
    std::string error;
    const auto scenes = read_build_order(content.dir(), error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].name, "Splash");
    // The path comes back as written in the list, without the content folder in front.
    EXPECT_EQ(scenes[0].file, "scenes/splash.json");
    EXPECT_EQ(scenes[2].name, "Level01");
    EXPECT_EQ(scenes[2].file, "scenes/level01.json");
}

TEST(BuildOrder, RefusesABrokenListNamingTheFileAndThePlace) {
    // One broken list: a label for failure output, the text of build.json, where no value means
    // the file is not written, and a part of the message it must produce.
    struct Case {
        std::string what;
        std::optional<std::string> text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no file", std::nullopt, "build.json: cannot read the file: No such file or directory"},
        {"not JSON", "{\"scenes\": [\n", "build.json: not valid JSON at line 2, column 1"},
        {"no scenes", R"({})", "build.json: the build order needs \"scenes\""},
        {"empty list", R"({"scenes": []})",
         "build.json: /scenes: expected a list of scenes, got []"},
        {"unknown top-level key", R"({"scenes": [{"name": "A", "file": "a.json"}], "first": 0})",
         "build.json: /first: unknown key \"first\""},
        {"entry not an object", R"({"scenes": ["a.json"]})",
         "build.json: /scenes/0: expected {\"name\""},
        {"file not a text",
         R"({"scenes": [{"name": "A", "file": "a"}, {"name": "B", "file": "b"}, {"name": "C", "file": "c"}, {"name": "D", "file": 3}]})",
         "build.json: /scenes/3/file: expected a text, got 3"},
        {"missing name", R"({"scenes": [{"file": "a.json"}]})",
         "build.json: /scenes/0: a scene needs a \"name\""},
        {"unknown key", R"({"scenes": [{"name": "A", "file": "a.json", "flie": "b"}]})",
         "build.json: /scenes/0/flie: unknown key \"flie\""},
        {"duplicate name",
         R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "B", "file": "b.json"}, {"name": "A", "file": "c.json"}]})",
         "build.json: /scenes/2/name: the name \"A\" is already used by /scenes/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, so that no build.json is left over from the row before.
        ContentFolder content;
        if (c.text) content.write("build.json", *c.text);
        std::string error;
        // An empty result signals failure, and a list without scenes counts as an error too.
        EXPECT_TRUE(read_build_order(content.dir(), error).empty());
        EXPECT_NE(error.find(c.expected), std::string::npos) << "message: " << error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file's path.
        EXPECT_EQ(error.rfind(content.path("build.json"), 0), 0u) << error;
    }
}

}  // namespace
}  // namespace scene_test
