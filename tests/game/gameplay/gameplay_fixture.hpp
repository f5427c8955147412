/*
 * Builds a level in a scene that is not yet active, lets a test change it, and then hands it to
 * the runtime to run frame by frame. SetUp prepares the runtime, writes throwaway pictures and
 * sounds into a folder of the test's own, and calls build(), which wires the rope to the hand,
 * line, handler and sounds. start() gives the scene to the runtime; after that, frame() advances
 * it and pointer events queued on `input` arrive in the next frame. Process-wide state, namely the
 * resource root and the menu switches, is put back or reset around the tests.
 */
#pragma once
// A small headless level for the rope and hand tests: an anchor at the origin, a hand with the
// object layout the rope relies on, a line renderer, a level handler, sounds and a camera.
// Tests adjust the objects and fields, then call start(); walls are added with add_box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/device/device_services.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/touch_drag.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/resources.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "flow/level_handler.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/main_menu.hpp"
#include "gameplay/reset_transform.hpp"
#include "gameplay/rope.hpp"
#include "runtime_setup.hpp"

namespace game::test {

// The rope's collision mask is built from this layer alone: 1u << 8 is 256. The hand's layer 9
// would be bit 512, so the hand's own box lies outside the mask and does not count as a wall.
inline constexpr int kWallLayer = 8;
inline constexpr int kHandLayer = 9;

/// Feeds input to the next frame only: the runtime clears the frame's edges before its input
/// phase, so events must arrive through the input hook.
class FrameInput {
  public:
    // The hook captures `this` and stays registered with the runtime, so this object has to stay
    // at its address and live as long as frames are run.
    explicit FrameInput(engine::Runtime& rt) {
        rt.hooks().input.add([this](engine::Runtime& r) {
            // The queue is emptied before the events run, so an event that queues another one adds
            // it for the following frame and does not disturb this loop. The clear() is needed
            // because a moved-from vector has no promised content.
            auto events = std::move(pending_);
            pending_.clear();
            for (auto& event : events) event(r.input());
        });
    }
    // Several events queued before one frame all run in that frame, in the order they were queued.
    void next(std::function<void(engine::Input&)> event) { pending_.push_back(std::move(event)); }

  private:
    std::vector<std::function<void(engine::Input&)>> pending_;
};

/// A resource folder of the test's own, made the engine's resource root while it lives.
class TestResources {
  public:
    // Needs a running test, since current_test_info() is null outside one. Parameterised tests
    // have slashes in their names; turning "A/B" into "A_B" keeps the folder a single level deep.
    // The process id separates runs of the same test that happen at the same time.
    TestResources() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::path(::testing::TempDir()) /
                ("grabline_gameplay_" + name + "_" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by an earlier run could still hold files that
        // this test expects to be absent.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // The old root has to be read before it is replaced, as the destructor restores it.
        previous_root_ = engine::Resources::root();
        engine::Resources::set_root(root_.string());
    }
    ~TestResources() {
        engine::Resources::set_root(previous_root_);
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would delete the folder and reset the root while the other object still relied on
    // them.
    TestResources(const TestResources&) = delete;
    TestResources& operator=(const TestResources&) = delete;

    /// `<root>/<path>.svg`, a square picture `pixels` wide.
    void add_sprite(const std::string& path, int pixels = 100) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can load it.
        std::ofstream(file(path, ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pixels << "\" height=\""
            << pixels << "\"><rect width=\"" << pixels << "\" height=\"" << pixels
            << "\" fill=\"#ffffff\"/></svg>";
    }

    /// `<root>/<path>.wav`: `seconds` of 16-bit mono silence at 22050 Hz.
    void add_sound(const std::string& path, float seconds) {
        constexpr std::uint32_t rate = 22050;
        // The fraction of a frame is dropped. For 0.5 seconds this gives 11025 frames, and at two
        // bytes each 22050 data bytes.
        const auto frames = static_cast<std::uint32_t>(seconds * rate);
        const std::uint32_t data_bytes = frames * 2;
        std::ofstream out(file(path, ".wav"), std::ios::binary);
        // Writes the bytes as they lie in memory. WAV fields are little-endian, so this matches on
        // a little-endian host.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format
        // chunk and 8 for the data chunk's header make 36, plus the samples. Half a second gives
        // 22086.
        u32(36 + data_bytes);
        out.write("WAVEfmt ", 8);
        // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(rate);
        // Bytes per second, then bytes per frame, then bits per sample. One channel of 16 bits
        // makes 2 bytes a frame, so the first is 44100.
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(data_bytes);
        const std::vector<char> silence(data_bytes, 0);
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }

  private:
    std::filesystem::path file(const std::string& path, const char* extension) {
        // The extension is appended to the text, so a dot already in `path` is kept. Parent
        // folders are created because names such as "OpenHands/gp-both" contain one and an
        // ofstream does not make folders.
        auto full = root_ / (path + extension);
        std::filesystem::create_directories(full.parent_path());
        return full;
    }

    std::filesystem::path root_;
    std::string previous_root_;
};

/// The hand, its rope and a level around them, built before the scene runs so that every field
/// is set when Awake comes.
class RopeLevel : public ::testing::Test {
  protected:
    // Hand ids with pictures in this test's resource folder.
    static constexpr const char* kBothHandsId = "gp-both";
    // Has an open picture but no closed one, for tests of the case where the second picture is
    // missing.
    static constexpr const char* kOpenOnlyId = "gp-open-only";

    void SetUp() override {
        std::string error;
        // A failed assertion here leaves SetUp before build(), and gtest then skips the test body,
        // so the null object pointers are not used.
        ASSERT_TRUE(setup_runtime(rt, {}, error)) << error;
        set_device_memory(4096);
        resources.add_sprite(std::string("OpenHands/") + kBothHandsId, 100);
        // The closed picture is 120 pixels wide and the open one 100, so the two can be told apart
        // by size.
        resources.add_sprite(std::string("CloseHands/") + kBothHandsId, 120);
        resources.add_sprite(std::string("OpenHands/") + kOpenOnlyId, 100);
        resources.add_sound("gameplay/slide", 0.5f);
        resources.add_sound("gameplay/slide_back", 0.5f);
        resources.add_sound("gameplay/wrong", 0.5f);
        // These switches are static and outlive a test, so each test starts from the same silent
        // state whatever ran before it.
        MainMenu::Sound = false;
        MainMenu::Music = false;
        MainMenu::Vibration = false;
        build();
    }

    void TearDown() override {
        MainMenu::Sound = false;
        MainMenu::Vibration = false;
    }

    void set_device_memory(int megabytes) {
        engine::DeviceOverrides overrides;
        overrides.system_memory_mb = megabytes;
        engine::install_device(rt, overrides, /*headless=*/true);
    }

    /// A material name no other test shares (the library is process-wide).
    std::string unique_material(const std::string& what) const {
        // The suite and test names separate one test from another; `what` separates the materials
        // inside one test, here "rope" and "outline".
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("gameplay-test/") + test->test_suite_name() + "/" + test->name() + "/" +
               what;
    }

    void build() {
        // The scene stays in `pending` so that nothing runs while the objects are put together.
        // The raw pointers stored below point into it and do not own anything.
        pending = std::make_unique<engine::Scene>("Level01", 2);
        engine::Scene& s = *pending;

        engine::GameObject& cam = s.create_object("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<engine::Camera>().orthographicSize = 8;

        engine::GameObject& line_object = s.create_object("Line");
        line = &line_object.add_component<engine::LineRenderer>();

        engine::GameObject& handler_object = s.create_object("LevelHandler");
        handler = &handler_object.add_component<LevelHandler>();
        handler->Level = 1;
        handler->LevelName = "Level01";

        engine::GameObject& sounds = s.create_object("Sounds");
        slide = &add_sound(sounds, "Slide", "gameplay/slide");
        slide_back = &add_sound(sounds, "SlideBack", "gameplay/slide_back");
        wrong_touch = &add_sound(sounds, "WrongTouch", "gameplay/wrong");

        hand = &s.create_object("Hand");
        hand->set_layer(kHandLayer);
        hand->transform().set_position({4, -2, 0});
        body = &hand->add_component<engine::Rigidbody>();
        // Kinematic and without gravity, the hand is not pulled away by the physics, so it stays
        // where a test puts it until something moves it.
        body->isKinematic = true;
        body->gravityScale = 0;
        hand_box = &hand->add_component<engine::BoxCollider>();
        hand_box->size = {0.5f, 0.5f, 1};
        drag = &hand->add_component<engine::TouchDrag>();
        // The rope depends on this layout, so keep the names, the nesting and the order of the
        // children: Visual, then Holder, then Sprite, Shadow, Glow and Lerp.
        engine::GameObject& visual = hand->create_child("Visual");
        holder = &visual.create_child("Holder");
        engine::GameObject& sprite_object = holder->create_child("Sprite");
        hand_sprite = &sprite_object.add_component<engine::SpriteRenderer>();
        hand_sprite->spritePath = "builtin:Circle";
        holder->create_child("Shadow");
        outline_renderer = &holder->create_child("Glow").add_component<engine::SpriteRenderer>();
        lerp = &holder->create_child("Lerp").add_component<ResetTransform>();

        // Added last, once the objects and components that its fields refer to exist.
        rope = &hand->add_component<Rope>();
        rope->player = hand;
        rope->rope = line;
        rope->collMask = engine::LayerMask{1u << kWallLayer};
        rope->minCollisionDistance = 0.12f;
        rope->speed = 1.0f;
        rope->ChangeRopeColor = {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}};
        rope->_LineRendererMaterial = unique_material("rope");
        rope->_LevelHandler = handler;
        rope->Slide = slide;
        rope->SlideBack = slide_back;
        rope->WrongTouch = wrong_touch;
        rope->spriteRenderer = outline_renderer;
        rope->mat = unique_material("outline");
    }

    /// A static box on the wall layer (hazards: tag "Finish"; the goal: "GameController").
    engine::GameObject& add_box(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                                const std::string& tag = "Untagged") {
        // Works on both sides of start(): before it the scene is owned by `pending`, afterwards
        // `pending` is null and `scene` points to the running one.
        engine::Scene& s = pending ? *pending : *scene;
        engine::GameObject& box_object = s.create_object(name);
        box_object.set_tag(tag);
        box_object.set_layer(kWallLayer);
        box_object.transform().set_position({centre.x, centre.y, 0});
        // The collider gets its size before it is attached, so a box added to a running scene does
        // not join it with a default size.
        auto box = std::make_unique<engine::BoxCollider>();
        box->size = {size.x, size.y, 1};
        box_object.attach(std::move(box));
        return box_object;
    }

    /// Runs the scene: Awake now, Start in the first frame.
    void start() {
        // The pointer is taken first because the move leaves `pending` null. For the same reason
        // start() can be called once per build(): a second call would set `scene` to null.
        scene = pending.get();
        rt.activate_scene(std::move(pending));
    }

    void frame(float dt = kFrame) { rt.run_frame(dt); }
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) rt.run_frame(dt);
    }

    void move_hand(engine::Vec3 p) { hand->transform().set_position(p); }
    engine::Vec3 hand_at() const { return hand->transform().position(); }
    const std::vector<engine::Vec3>& path() const { return rope->ropePositions(); }

    engine::Vec2 screen_of(engine::Vec2 world) const {
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }

    static constexpr float kFrame = 1.0f / 60.0f;

    // The order of these members matters. FrameInput registers itself with the runtime, so `rt`
    // has to be built first; destruction runs in reverse, so the resource folder goes before the
    // runtime does.
    engine::Runtime rt{1};
    FrameInput input{rt};
    TestResources resources;
    std::unique_ptr<engine::Scene> pending;
    // Null until start() is called; the runtime owns the scene from then on.
    engine::Scene* scene = nullptr;

    engine::GameObject* hand = nullptr;
    engine::GameObject* holder = nullptr;
    Rope* rope = nullptr;
    engine::LineRenderer* line = nullptr;
    LevelHandler* handler = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* hand_box = nullptr;
    engine::TouchDrag* drag = nullptr;
    engine::SpriteRenderer* hand_sprite = nullptr;
    engine::SpriteRenderer* outline_renderer = nullptr;
    ResetTransform* lerp = nullptr;
    engine::AudioSource* slide = nullptr;
    engine::AudioSource* slide_back = nullptr;
    engine::AudioSource* wrong_touch = nullptr;

  private:
    static engine::AudioSource& add_sound(engine::GameObject& parent, const std::string& name,
                                          const std::string& clip) {
        auto& source = parent.create_child(name).add_component<engine::AudioSource>();
        // The clip path has no extension and matches a file that SetUp wrote, such as
        // "gameplay/slide".
        source.clipPath = clip;
        return source;
    }
};

}  // namespace game::test
