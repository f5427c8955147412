#pragma once
// A headless run with sound installed, a running scene, and a resource folder of its own that
// tests fill with the clips they need.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/resources.hpp"
#include "test_sound_files.hpp"

namespace engine::testing {

constexpr float frame_dt = 1.0f / 60.0f;

class AudioRunFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = std::filesystem::path(::testing::TempDir()) /
                ("grabline_sounds_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previous_root_ = Resources::root();
        Resources::set_root(root_.string());

        rt_ = std::make_unique<Runtime>(1);
        install_audio(*rt_, /*headless=*/true);
        rt_->activate_scene(std::make_unique<Scene>("Sounds", 0));
    }
    void TearDown() override {
        rt_.reset();
        Resources::set_root(previous_root_);
        std::filesystem::remove_all(root_);
    }

    Runtime& rt() { return *rt_; }
    Scene& scene() { return *rt_->scenes().active(); }
    AudioMixer& mixer() { return *rt_->service<AudioMixer>(); }

    /// `<root>/<resource>.wav`: a mono 22050 Hz tone of `seconds`.
    void write_clip_wav(const std::string& resource, float seconds) {
        write_wav(file_for(resource, ".wav"), {22050, 1, 16, static_cast<int>(seconds * 22050)});
    }
    void write_clip_ogg(const std::string& resource, float seconds) {
        write_ogg(file_for(resource, ".ogg"), {22050, 1, 16, static_cast<int>(seconds * 22050)});
    }
    std::filesystem::path file_for(const std::string& resource, const char* extension) {
        auto path = root_ / (resource + extension);
        std::filesystem::create_directories(path.parent_path());
        return path;
    }

    /// A source made with these settings, attached to a new object of the running scene (so
    /// its Awake and OnEnable run at once, as for an object spawned in play).
    AudioSource& add_source(const std::string& clip_path, bool loop = false,
                            bool play_on_awake = false, GameObject* on = nullptr) {
        auto source = std::make_unique<AudioSource>();
        source->clipPath = clip_path;
        source->loop = loop;
        source->playOnAwake = play_on_awake;
        GameObject& object = on ? *on : scene().create_object("Source");
        return static_cast<AudioSource&>(object.attach(std::move(source)));
    }

    void run_frames(int frames) {
        for (int i = 0; i < frames; ++i) rt_->run_frame(frame_dt);
    }

    /// How many more sounds the mixer would accept right now (probing leaves nothing playing).
    int free_voices() {
        const auto file = file_for("voice_probe", ".wav");
        if (!std::filesystem::exists(file)) write_wav(file, {22050, 1, 16, 2205});
        const auto probe = mixer().load_clip(file.string());
        if (!probe) return -1;
        std::vector<VoiceId> taken;
        for (VoiceId v; (v = mixer().play(*probe, 1.0f, false)) != VoiceId::none;)
            taken.push_back(v);
        for (VoiceId v : taken) mixer().stop(v);
        return static_cast<int>(taken.size());
    }

  private:
    std::filesystem::path root_;
    std::string previous_root_;
    std::unique_ptr<Runtime> rt_;
};

}  // namespace engine::testing
