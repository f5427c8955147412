// A value written during a frame is in the store's file when that frame ends, as a second
// connection to the file reads it: a game killed between frames loses nothing older.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/prefs.hpp"
#include "engine/store/prefs_test_support.hpp"

namespace engine::test {
namespace {

using store::testing::open_or_fail;
using store::testing::TempFolder;

// Writes the frame number at its update, and reads the file through its own connection at its
// late update, while the frame is still running.
class FrameWriter : public Component {
  public:
    std::string path;
    std::optional<int> read_during_frame;

    void Update() override { prefs().SetInt("frame", static_cast<int>(time().frame_count())); }
    void LateUpdate() override {
        auto reader = open_or_fail(path);
        read_during_frame =
            reader->HasKey("frame") ? std::optional<int>(reader->GetInt("frame")) : std::nullopt;
    }
};

TEST(FrameStoreFlush, WhatAFrameWroteIsInTheFileWhenItEnds) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    Runtime rt{1};
    rt.set_prefs(open_or_fail(path));
    auto scene = std::make_unique<Scene>("S", 0);
    auto& writer = scene->create_object("Writer").add_component<FrameWriter>();
    writer.path = path;
    rt.activate_scene(std::move(scene));

    for (int frame = 1; frame <= 3; ++frame) {
        rt.run_frame(1 / 60.f);
        const std::optional<int> before_end =
            frame == 1 ? std::nullopt : std::optional<int>(frame - 1);
        EXPECT_EQ(writer.read_during_frame, before_end)
            << "frame " << frame << ": the file holds the previous frame until this one ends";
        auto reader = open_or_fail(path);
        EXPECT_EQ(reader->GetInt("frame", -1), frame) << "frame " << frame;
    }
}

}  // namespace
}  // namespace engine::test
