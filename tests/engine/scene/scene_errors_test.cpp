// A malformed scene is refused with one message naming the file, the JSON path and the reason,
// and no scene at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "scene_test_support.hpp"

namespace scene_test {
namespace {

// One malformed scene and the message it must give. The files are written into a fresh content
// folder, the scene is loaded from there, and the message is searched for the expected part. A new
// rule in the loader can be covered by adding a row to the table below.
struct ErrorCase {
    std::string what;
    std::optional<std::string> scene;  // none: no scene file at all
    // Content-relative paths and their texts, used for prefabs. The prefab rows show which file
    // gets the blame: a mistake inside a prefab names the prefab file and adds where it was used,
    // while a wrong override or rename names the scene.
    std::vector<std::pair<std::string, std::string>> other_files;
    // A part of the message, not the whole: the temporary folder comes before it and details may
    // follow. Places are JSON paths counting from zero, and a slash inside a key is written ~1, so
    // the override key One/Nope appears as One~1Nope.
    std::string expected;
};

// Objects every row may refer to.
constexpr const char* kTargets = R"(
    {"name": "A", "components": [{"type": "SceneMarker"}]},
    {"name": "O", "components": [{"type": "SceneOther"}]})";

// Wraps one or more comma-separated objects into a scene that already holds A, with a SceneMarker,
// and O, with a SceneOther. Those two take indexes 0 and 1, so the first object passed in is
// reported as /objects/2.
std::string with_targets(const std::string& objects) {
    return std::string(R"({"objects": [)") + kTargets + ", " + objects + "]}";
}

// The table is built on the first call and kept until the program ends, so the reference stays
// valid.
const std::vector<ErrorCase>& cases() {
    static const std::vector<ErrorCase> all = [] {
        std::vector<ErrorCase> c = {
            {"missing file",
             std::nullopt,
             {},
             "scenes/bad.json: cannot read the file: No such file or directory"},
            {"not JSON",
             "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
             {},
             "scenes/bad.json: not valid JSON at line 2, column 16: syntax error"},
            {"top level not an object",
             "[1]",
             {},
             "scenes/bad.json: expected an object with \"objects\""},
            {"unknown top-level key",
             R"({"objets": []})",
             {},
             "scenes/bad.json: /objets: unknown key \"objets\""},
            {"objects not a list",
             R"({"objects": {}})",
             {},
             "scenes/bad.json: /objects: expected a list of objects"},
            {"unknown object key",
             R"({"objects": [{"name": "A", "colour": 1}]})",
             {},
             "scenes/bad.json: /objects/0/colour: unknown key \"colour\""},
            {"name with a slash",
             R"({"objects": [{"name": "A/B"}]})",
             {},
             "scenes/bad.json: /objects/0/name: an object name cannot hold '/'"},
            {"active not a bool",
             R"({"objects": [{"active": 1}]})",
             {},
             "scenes/bad.json: /objects/0/active: expected true or false, got 1"},
            {"unknown transform key",
             R"({"objects": [{"transform": {"positon": [1, 2]}}]})",
             {},
             "scenes/bad.json: /objects/0/transform/positon: unknown key \"positon\""},
            {"short position",
             R"({"objects": [{"children": [{"transform": {"position": [1]}}]}]})",
             {},
             "scenes/bad.json: /objects/0/children/0/transform/position: expected 2 or 3 numbers, "
             "got [1]"},
            {"bad rotation",
             R"({"objects": [{"transform": {"rotation": "left"}}]})",
             {},
             "scenes/bad.json: /objects/0/transform/rotation: expected degrees about z"},
            {"unknown layer",
             R"({"objects": [{"layer": "Lava"}]})",
             {},
             "scenes/bad.json: /objects/0/layer: unknown layer \"Lava\""},
            {"layer out of range",
             R"({"objects": [{"layer": 40}]})",
             {},
             "scenes/bad.json: /objects/0/layer: a layer number is from 0 to 31, got 40"},
            {"component without type",
             R"({"objects": [{"components": [{"speed": 1}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0: a component needs a \"type\""},
            {"unknown component type",
             R"({"objects": [{"children": [{}, {"components": [{"type": "SceneMarker"}, {"type": "SceneOther"}, {"type": "Nope"}]}]}]})",
             {},
             "scenes/bad.json: /objects/0/children/1/components/2/type: unknown component type "
             "\"Nope\""},
            {"unknown field",
             R"({"objects": [{"components": [{"type": "SceneProbe", "sped": 1}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/sped: unknown field \"sped\" of SceneProbe"},
            {"run-time state given as a setting",
             R"({"objects": [{"components": [{"type": "SceneProbe", "presses": 2}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/presses: field \"presses\" of SceneProbe "
             "is run-time state, not a setting"},
            {"enabled not a bool",
             R"({"objects": [{"components": [{"type": "SceneMarker", "enabled": "no"}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/enabled: expected true or false, got "
             "\"no\""},
            {"wrong kind",
             R"({"objects": [{"components": [{"type": "SceneProbe", "speed": "fast"}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/speed: expected a number, got \"fast\""},
            {"integer out of range",
             R"({"objects": [{"components": [{"type": "SceneProbe", "count": 5000000000}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/count: integer out of range"},
            {"bad list element",
             R"({"objects": [{"components": [{"type": "SceneProbe", "palette": ["#fff000", "red"]}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/palette: element 1: expected a colour"},
            {"unknown enum value",
             R"({"objects": [{"components": [{"type": "SceneProbe", "mood": "Sad"}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/mood: unknown value \"Sad\""},
            {"unknown layer in a mask",
             R"({"objects": [{"components": [{"type": "SceneProbe", "mask": ["Walls", "Lava"]}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/mask: unknown layer \"Lava\""},
            {"dangling object reference",
             with_targets(R"({"components": [{"type": "SceneProbe", "follow": "A/Nobody"}]})"),
             {},
             "scenes/bad.json: /objects/2/components/0/follow: reference \"A/Nobody\": no object "
             "\"A/Nobody\""},
            {"reference to a missing component type",
             with_targets(R"({"components": [{"type": "SceneProbe", "marker": "A:SceneProbe"}]})"),
             {},
             "scenes/bad.json: /objects/2/components/0/marker: reference \"A:SceneProbe\": \"A\" "
             "has no SceneProbe component"},
            {"reference to a component of another type",
             with_targets(R"({"components": [{"type": "SceneProbe", "marker": "O:SceneOther"}]})"),
             {},
             "scenes/bad.json: /objects/2/components/0/marker: reference \"O:SceneOther\": the "
             "component there is not of the field's type"},
            {"untyped reference that nothing fits",
             with_targets(R"({"components": [{"type": "SceneProbe", "markers": ["A", "O"]}]})"),
             {},
             "scenes/bad.json: /objects/2/components/0/markers: reference \"O\": no component on "
             "\"O\" fits"},
            {"handler operation missing",
             with_targets(
                 R"({"components": [{"type": "SceneProbe", "on_press": [{"target": "A", "operation": "Ping"}, {"target": "A", "operation": "Jump"}]}]})"),
             {},
             "scenes/bad.json: /objects/2/components/0/on_press: reference \"A\": no component on "
             "\"A\" fits: handler 1: SceneMarker has no operation \"Jump\""},
            {"handler argument of the wrong kind",
             with_targets(
                 R"({"components": [{"type": "SceneProbe", "on_press": [{"target": "A:SceneMarker", "operation": "Add", "argument": "three"}]}]})"),
             {},
             "scenes/bad.json: /objects/2/components/0/on_press: reference \"A:SceneMarker\": "
             "handler 0: operation \"Add\" takes an integer argument, got \"three\""},
            {"handler argument for an operation that takes none",
             with_targets(
                 R"({"components": [{"type": "SceneProbe", "on_press": [{"target": "A:SceneMarker", "operation": "Ping", "argument": 1}]}]})"),
             {},
             "handler 0: operation \"Ping\" takes no argument, got 1"},
            {"handler without its argument",
             with_targets(
                 R"({"components": [{"type": "SceneProbe", "on_press": [{"target": "A:SceneMarker", "operation": "Say"}]}]})"),
             {},
             "handler 0: operation \"Say\" takes a text argument, got no argument"},
            {"handler with an unknown key",
             R"({"objects": [{"components": [{"type": "SceneProbe", "on_press": [{"target": "A", "operation": "Ping", "arg": 1}]}]}]})",
             {},
             "scenes/bad.json: /objects/0/components/0/on_press: handler 0: unknown key \"arg\""},
            {"missing prefab file",
             R"({"objects": [{"prefab": "prefabs/none.json"}]})",
             {},
             "prefabs/none.json: cannot read the file: No such file or directory (prefab used at "},
            {"unknown key in a prefab use",
             R"({"objects": [{"prefab": "prefabs/one.json", "active": false}]})",
             {{"prefabs/one.json", R"({"objects": [{"name": "One"}]})"}},
             "scenes/bad.json: /objects/0/active: unknown key \"active\" (a prefab use takes "
             "prefab, name and overrides)"},
            {"error inside a prefab",
             R"({"objects": [{"name": "X"}, {"prefab": "prefabs/broken.json"}]})",
             {{"prefabs/broken.json",
               R"({"objects": [{"components": [{"type": "SceneProbe", "speed": true}]}]})"}},
             "prefabs/broken.json: /objects/0/components/0/speed: expected a number, got true "
             "(prefab used at "},
            {"prefab cycle",
             R"({"objects": [{"prefab": "prefabs/a.json"}]})",
             {{"prefabs/a.json",
               R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/b.json"}]}]})"},
              {"prefabs/b.json", R"({"objects": [{"prefab": "prefabs/a.json"}]})"}},
             "prefabs/b.json: /objects/0/prefab: prefab cycle: "},
            {"override path that matches nothing",
             R"({"objects": [{"prefab": "prefabs/one.json", "overrides": {"One/Nope": {"active": false}}}]})",
             {{"prefabs/one.json", R"({"objects": [{"name": "One"}]})"}},
             "scenes/bad.json: /objects/0/overrides/One~1Nope: no object \"One/Nope\" in "},
            {"override of a component the object lacks",
             R"({"objects": [{"prefab": "prefabs/one.json", "overrides": {"One": {"SceneMarker#2": {"value": 1}}}}]})",
             {{"prefabs/one.json",
               R"({"objects": [{"name": "One", "components": [{"type": "SceneMarker"}]}]})"}},
             "scenes/bad.json: /objects/0/overrides/One/SceneMarker#2: unknown key "
             "\"SceneMarker#2\": \"One\" has 1 SceneMarker component(s)"},
            {"override of an unknown field",
             R"({"objects": [{"prefab": "prefabs/one.json", "overrides": {"One": {"SceneMarker": {"valeu": 1}}}}]})",
             {{"prefabs/one.json",
               R"({"objects": [{"name": "One", "components": [{"type": "SceneMarker"}]}]})"}},
             "scenes/bad.json: /objects/0/overrides/One/SceneMarker/valeu: unknown field \"valeu\" "
             "of SceneMarker"},
            {"renaming a prefab with two roots",
             R"({"objects": [{"prefab": "prefabs/two.json", "name": "Solo"}]})",
             {{"prefabs/two.json", R"({"objects": [{"name": "One"}, {"name": "Two"}]})"}},
             "scenes/bad.json: /objects/0/name: only a prefab with a single top-level object can "
             "be renamed (this one has 2)"},
            {"children nested far deeper than any scene",
             [] {
                 // Nests 7000 objects, each inside the children of the one before. That is about
                 // 200 KB of text, below the 1 MB limit tested further down, so the depth is what
                 // must be refused, and without overflowing the stack.
                 std::string deep = R"({"objects": [)";
                 for (int i = 0; i < 7000; ++i) deep += R"({"name": "N", "children": [)";
                 // Each level opened an object and a list, so it is closed with both brackets in
                 // reverse order. The last pair, added on return, closes the scene itself and
                 // leaves valid JSON.
                 for (int i = 0; i < 7000; ++i) deep += "]}";
                 return deep + "]}";
             }(),
             {},
             "scenes/bad.json: /objects/0/children/0/children/0/children/0/children/0/"},
            {"a value nested far deeper than any scene",
             R"({"objects": [{"name": )" + std::string(50000, '[') + std::string(50000, ']') +
                 "}]}",
             {},
             ": nested deeper than 100 levels"},
            {"a number beyond a double",
             R"({"objects": [{"transform": {"position": [1e400, 0]}}]})",
             {},
             "scenes/bad.json: /objects/0/transform/position/0: the number 1e400 is out of range"},
            {"a number beyond a float",
             R"({"objects": [{"transform": {"scale": [1, -1e39]}}]})",
             {},
             "scenes/bad.json: /objects/0/transform/scale/1: the number -1e+39 is beyond the "
             "range of a float"},
            {"a field number beyond a float",
             with_targets(R"({"components": [{"type": "SceneProbe", "speed": 5e38}]})"),
             {},
             "scenes/bad.json: /objects/2/components/0/speed: the number 5e+38 is beyond the range "
             "of a float"},
            {"a long value is quoted by its start",
             [] {
                 // A list where the name should be a text. With 20001 numbers it takes about 60
                 // KB, so quoting it whole would make the message about as long as the file.
                 std::string many = R"({"objects": [{"name": [1)";
                 // The spaces written here do not show in the message, which quotes the list as
                 // [1,1,1 and so on.
                 for (int i = 0; i < 20000; ++i) many += ", 1";
                 return many + "]}]}";
             }(),
             {},
             "/objects/0/name: expected a text, got [1,1,1"},
            {"a file larger than any scene",
             R"({"objects": [{"name": ")" + std::string(1 << 21, 'x') + R"("}]})",
             {},
             "scenes/bad.json: larger than 1 MB"},
        };
        // The last row is well-formed, with a name of 1 << 21 = 2,097,152 letters, so its size is
        // what refuses it. The number rows sit at two different limits: 1e400 does not fit a
        // double, while -1e39 and 5e38 do and fail on the narrower float, whose largest value is
        // about 3.4e38.
        return c;
    }();
    return all;
}

TEST(SceneErrors, MalformedScenesAreRefusedWithFilePathAndReason) {
    // The rows use SceneProbe, SceneMarker and SceneOther. Without registration they would stop at
    // an unknown component type instead of the mistake being tested.
    register_test_types();
    for (const ErrorCase& row : cases()) {
        // Adds the row's label to a failure, since the same checks run for the whole table.
        SCOPED_TRACE(row.what);
        // A new folder for each row matters because several rows write a prefabs/one.json with
        // different contents.
        ContentFolder content;
        // Without a text the file is left out, which is the missing file row.
        if (row.scene) content.write("scenes/bad.json", *row.scene);
        for (auto& [file, text] : row.other_files) content.write(file, text);
        std::string error;
        // The content folder is passed along because prefab paths are relative to it, not to the
        // scenes folder that holds the scene.
        auto scene =
            load_scene_file(content.path("scenes/bad.json"), "Bad", 0, error, content.dir());
        // A refusal leaves no partly built scene, even when the objects before the mistake were
        // fine.
        EXPECT_FALSE(scene);
        EXPECT_NE(error.find(row.expected), std::string::npos) << "message: " << error;
        // The message has to stay on one line even where the input has line breaks, as in the
        // broken JSON row.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Just the folder is compared, because the blamed file can be the scene or a prefab.
        // Searching backwards from 0 matches at position 0 or not at all.
        EXPECT_EQ(error.rfind(content.path(""), 0), 0u)
            << "the message starts with the file: " << error;
        // Paths have to stay short as well as values: 7000 levels of /children/0 at 11 characters
        // each would come to 77000.
        EXPECT_LT(error.size(), 1200u) << "a message quotes values short";
    }
}

// Devices and pipes are refused by what they are, never read without end.
TEST(SceneErrors, AFileThatIsNotARegularFileIsRefused) {
    register_test_types();
    ContentFolder content;
    // A named pipe without a writer: opening it for reading in the usual way would block, so a
    // loader that does not look at the file type first would hang this test.
    const std::string fifo = content.path("scenes/pipe.json");
    std::filesystem::create_directories(content.path("scenes"));
    // Zero means success; 0600 lets the owner read and write, so permissions are not the reason
    // for the refusal.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero delivers bytes without end, so a loader reading it to the end would not return.
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        std::string error;
        EXPECT_FALSE(load_scene_file(path, "Bad", 0, error, content.dir()));
        // Compared whole here, since nothing is added to the path and the reason, and /dev/zero
        // lies outside the content folder.
        EXPECT_EQ(error, path + ": cannot read the file: it is not a regular file");
    }
}

}  // namespace
}  // namespace scene_test
