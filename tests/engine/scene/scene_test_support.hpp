/*
 * Supplies scene tests with registered component types and with scene files on disk. A test calls
 * register_test_types() first, so that the global registry knows the components and the global
 * layer table has its three names. It then writes files through ContentFolder and reads from
 * journal() what the SceneMarker methods did. The journal, registry and layer names are shared by
 * the whole process, while each ContentFolder owns a directory of its own.
 */
#pragma once
// Small component types with a field of every kind and an operation of every argument kind,
// and a throwaway content folder to write scene files into.
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/handlers.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/registry.hpp"

namespace scene_test {

using namespace engine;

/// What the test components' hooks and operations did, in order.
inline std::vector<std::string>& journal() {
    // Being a static inside an inline function, this is one vector for all translation units of
    // the test program. Nothing here empties it, so lines from an earlier test stay until a test
    // clears them.
    static std::vector<std::string> lines;
    return lines;
}

enum class Mood { Calm, Angry };

}  // namespace scene_test

// The specialization has to be written outside scene_test, because EnumNames belongs to engine,
// and before anything uses the names of Mood. That is why the namespace closes above and opens
// again below.
template <>
struct engine::EnumNames<scene_test::Mood> {
    static constexpr std::pair<scene_test::Mood, const char*> values[] = {
        {scene_test::Mood::Calm, "Calm"}, {scene_test::Mood::Angry, "Angry"}};
};

namespace scene_test {

struct SceneMarker : Component {
    int value = 0;

    void Awake() override { journal().push_back("Awake " + name()); }
    void Ping() { journal().push_back("Ping " + name()); }
    void Say(const std::string& text) { journal().push_back("Say " + text); }
    // The journal gets the argument, not the sum: with value at 2, Add(3) leaves 5 and records
    // "Add 3".
    void Add(int n) {
        value += n;
        journal().push_back(fmt::format("Add {}", n));
    }
    void Scale(float f) { journal().push_back(fmt::format("Scale {}", f)); }
    void Toggle(bool on) { journal().push_back(fmt::format("Toggle {}", on)); }
    // Throws without touching the journal, so a failed call shows only through its exception.
    void Fail() { throw std::runtime_error("the marker refused"); }

    static void describe(TypeBuilder<SceneMarker>& b) {
        b.setting("value", &SceneMarker::value)
            .operation("Ping", &SceneMarker::Ping)
            .operation("Say", &SceneMarker::Say)
            .operation("Add", &SceneMarker::Add)
            .operation("Scale", &SceneMarker::Scale)
            .operation("Toggle", &SceneMarker::Toggle)
            .operation("Fail", &SceneMarker::Fail);
    }
};

/// A registered type that is not a SceneMarker, for references of the wrong type.
struct SceneOther : Component {
    std::string note;
    static void describe(TypeBuilder<SceneOther>& b) { b.setting("note", &SceneOther::note); }
};

// Some defaults differ from zero or empty (speed 1.5, label "none"), which lets a test tell a
// field left alone from one that was cleared.
struct SceneProbe : Component {
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string label = "none";
    Vec2 offset{};
    Vec3 target{};
    Color tint{};
    std::vector<Color> palette;
    LayerMask mask;
    Mood mood = Mood::Calm;
    Ref<GameObject> follow;
    Ref<SceneMarker> marker;
    std::vector<Ref<SceneMarker>> markers;
    Handlers on_press;
    /// Counted while running; never read from a scene.
    int presses = 0;

    // presses is registered with state() while the other fields use setting(); a new field has to
    // be put in the right group.
    static void describe(TypeBuilder<SceneProbe>& b) {
        b.setting("flag", &SceneProbe::flag)
            .setting("count", &SceneProbe::count)
            .setting("speed", &SceneProbe::speed)
            .setting("label", &SceneProbe::label)
            .setting("offset", &SceneProbe::offset)
            .setting("target", &SceneProbe::target)
            .setting("tint", &SceneProbe::tint)
            .setting("palette", &SceneProbe::palette)
            .setting("mask", &SceneProbe::mask)
            .setting("mood", &SceneProbe::mood)
            .setting("follow", &SceneProbe::follow)
            .setting("marker", &SceneProbe::marker)
            .setting("markers", &SceneProbe::markers)
            .setting("on_press", &SceneProbe::on_press)
            .state("presses", &SceneProbe::presses);
    }
};

inline void register_test_types() {
    Registry::global().add<SceneMarker>("SceneMarker");
    Registry::global().add<SceneOther>("SceneOther");
    Registry::global().add<SceneProbe>("SceneProbe");
    Layers::global().set_name(8, "Walls");
    Layers::global().set_name(9, "Hazards");
    Layers::global().set_name(10, "Hand");
}

/// A content folder in the temp directory, removed with everything in it at the end.
class ContentFolder {
  public:
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of pattern,
    // and root_ is taken only afterwards. If it fails, the constructor throws and the destructor
    // never runs, so nothing is removed.
    ContentFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scene_test_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
        root_ = pattern;
    }
    ~ContentFolder() {
        std::error_code ec;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would remove the same folder a second time, and while the other object still used it.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    std::string dir() const { return root_.string(); }
    // The argument has to be relative: joining an absolute path would drop root_ and point outside
    // the folder.
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }
    void write(const std::string& relative, const std::string& text) const {
        const auto file = root_ / relative;
        // Makes missing parents, so "levels/one.txt" works in an empty folder; for a bare name the
        // parent is root_, which exists already.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

  private:
    std::filesystem::path root_;
};

}  // namespace scene_test
