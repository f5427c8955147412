// The Animation component: its default clip plays whenever it is enabled, posing its object
// over game time; clips that end stop, looping ones wrap; bad names are logged.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/animation.hpp"

namespace ui_test {
namespace {

using namespace engine;

// Drives an Animation on one object through fixed frames and reads the result back from the
// object's scale. The clips built here go from scale 0 at time 0 to scale 1 at their full length,
// so the scale shows how far a clip has played: 0.5 seconds into a 1 second clip reads 0.5. The
// fixture puts a Tile into a running scene, a test attaches the component with its clips, and run
// moves game time on. Enabling, stopping or hiding in between must show in the scale or in the
// clip's time.
AnimatorState grow(const char* name, float length, bool loop = false) {
    AnimatorState clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    AnimatorKey from, to;
    from.time = 0;
    from.scale = Vec3{0, 0, 1};
    to.time = length;
    to.scale = Vec3{1, 1, 1};
    clip.keys = {from, to};
    return clip;
}

class AnimationPlayback : public ::testing::Test {
  protected:
    Runtime rt{1};
    GameObject* tile = nullptr;

    void SetUp() override {
        auto scene = std::make_unique<Scene>("Tiles", 0);
        // The pointer is taken before the scene is handed over. Moving the unique_ptr changes only
        // the scene's owner, so the object stays at its address.
        tile = &scene->create_object("Tile");
        rt.activate_scene(std::move(scene));
    }
    /// Added while the scene runs: Awake and OnEnable at once.
    Animation& add_animation(std::vector<AnimatorState> clips, std::string default_clip = "",
                             bool automatic = true) {
        auto a = std::make_unique<Animation>();
        // The fields are set before attach, because attaching enables the component at once and
        // the default clip is chosen then.
        a->clips = std::move(clips);
        a->clip = std::move(default_clip);
        a->playAutomatically = automatic;
        return static_cast<Animation&>(tile->attach(std::move(a)));
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest number of frames, where the cast alone would cut a
        // product just below a whole number down by one. For example, 0.3 seconds gives 3 frames
        // of 0.1.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) rt.run_frame(0.1f);
    }
    float scale() const { return tile->transform().local_scale().x; }
};

TEST_F(AnimationPlayback, TheDefaultClipPlaysFromItsStartWhenEnabled) {
    // The wanted clip is second in the list, so playing the first one would be noticed.
    Animation& animation = add_animation({grow("pulse", 2, true), grow("unlock", 1)}, "unlock");
    EXPECT_TRUE(animation.IsPlaying("unlock"));
    EXPECT_FLOAT_EQ(scale(), 0) << "posed at the start at once";
    run(0.5f);
    EXPECT_NEAR(scale(), 0.5f, 1e-4);
    // Ten more frames make 1.5 seconds, past the end of the 1 second clip, which must hold its
    // last pose and not overshoot.
    run(1);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FALSE(animation.isPlaying()) << "a clip that does not loop stops at its end";

    // Enabled again later (a rebuilt tile): the clip plays again from its start.
    animation.set_enabled(false);
    animation.set_enabled(true);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_FLOAT_EQ(scale(), 0);
}

TEST_F(AnimationPlayback, WithoutADefaultNameTheFirstClipPlaysAndLoopingClipsWrap) {
    Animation& animation = add_animation({grow("pulse", 1, true), grow("other", 1)});
    EXPECT_EQ(animation.current_clip(), "pulse");
    // After 15 frames, 1.5 seconds in a looping clip of 1 second leave 0.5.
    run(1.5f);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_NEAR(animation.time(), 0.5f, 1e-4);
    EXPECT_NEAR(scale(), 0.5f, 1e-4);

    animation.Stop();
    run(0.3f);
    EXPECT_NEAR(scale(), 0.5f, 1e-4) << "stopped where it was";
}

TEST_F(AnimationPlayback, NotPlayingAutomaticallyWaitsForPlay) {
    // A scale that the clip has neither at its start nor at its end, so posing the object too
    // early would show.
    tile->transform().set_local_scale({0.7f, 0.7f, 1});
    Animation& animation = add_animation({grow("unlock", 1)}, "", /*automatic=*/false);
    EXPECT_FALSE(animation.isPlaying());
    run(0.5f);
    EXPECT_FLOAT_EQ(scale(), 0.7f);
    animation.Play("unlock");
    // Five frames give 0.5 counted from Play; the half second spent waiting does not count.
    run(0.5f);
    EXPECT_NEAR(scale(), 0.5f, 1e-4);
}

TEST_F(AnimationPlayback, UnknownClipsAreLoggedAndChangeNothing) {
    log::begin_capture();
    // The capture is already running because the unknown default name is reported while the
    // component is being attached.
    Animation& animation = add_animation({grow("unlock", 1)}, "missing");
    animation.Play("nope");
    const std::string logged = log::end_capture();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_NE(logged.find("\"missing\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"nope\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("Tile"), std::string::npos) << logged;
    // The scale is still the object's own 1; a clip that had started would have set it to 0.
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(AnimationPlayback, HiddenObjectsDoNotAdvance) {
    Animation& animation = add_animation({grow("unlock", 1)});
    run(0.3f);
    tile->set_active(false);
    run(0.5f);
    tile->set_active(true);  // shown again: enabled again, so it starts over
    EXPECT_NEAR(animation.time(), 0, 1e-4);
    // Two frames from a fresh start give 0.2. Going on from the time before hiding would give 0.5,
    // and counting the hidden frames as well would give 1.
    run(0.2f);
    EXPECT_NEAR(scale(), 0.2f, 1e-4);
}

}  // namespace
}  // namespace ui_test
