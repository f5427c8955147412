// The one set-up of a game runtime: what the program, the solver, the benchmarks and these
// tests start from. A runtime set up for a purpose loads and plays the shipped scenes; a broken
// content folder is refused with its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/state_dump_reading.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/state_report.hpp"
#include "engine/store/prefs.hpp"
#include "runtime_setup.hpp"

namespace game::test {
namespace {

namespace fs = std::filesystem;

TEST(RuntimeSetup, EachHeadlessPurposePlaysAShippedLevel) {
    for (const engine::RunPurpose purpose :
         {engine::RunPurpose::Test, engine::RunPurpose::Headless}) {
        // Names the purpose in any failure message, since both passes share the same checks.
        SCOPED_TRACE(purpose == engine::RunPurpose::Test ? "test" : "headless");
        engine::Runtime rt(3);
        // Each pass gets its own store in memory, so nothing saved on the machine or by the other
        // pass can satisfy the FirstTimeInstallOnDevice check below.
        rt.set_prefs(engine::Prefs::in_memory());
        RuntimeOptions options;
        options.engine.purpose = purpose;
        options.content_dir = GRABLINE_CONTENT_DIR;
        std::string error;
        ASSERT_TRUE(setup_runtime(rt, options, error)) << error;

        const int index = rt.scenes().build_index_of("Level01");
        // Must stop the test here: a negative index for an unknown scene would become a huge one
        // in the cast below.
        ASSERT_GE(index, 0);
        ASSERT_TRUE(rt.load_scene_now(rt.scenes().build_order()[static_cast<std::size_t>(index)],
                                      index, error))
            << error;
        // Loading alone is not enough, because the rope's points and the stored preference are
        // checked as results of components that have started running.
        for (int i = 0; i < 3; ++i) rt.run_frame(1 / 60.0f);
        const nlohmann::json report = engine::report_components(rt);
        EXPECT_EQ(app_test::the_component(report, "Rope")["ropePositions"].size(), 2u)
            << "the rope started on the anchor and the hand";
        EXPECT_EQ(app_test::the_component(report, "LevelHandler")["Level"], 1);
        EXPECT_EQ(rt.prefs().GetInt("FirstTimeInstallOnDevice"), 1) << "the level has started";
    }
}

TEST(RuntimeSetup, EveryComponentTypeIsRegisteredOnce) {
    register_all_components();
    // The registry is shared by the whole process and other tests may have filled it already, so
    // the count is compared before and after a repeated call instead of with a fixed number.
    const auto before = engine::Registry::global().all().size();
    register_all_components();
    EXPECT_EQ(engine::Registry::global().all().size(), before);
    // A sample of the game's own types and the engine's, since a scene needs both kinds to be
    // found by name.
    for (const char* type : {"Rope", "LevelHandler", "MainMenu", "LoadSceneSplash", "Camera",
                             "Rigidbody", "AudioSource", "Button", "Animator"})
        EXPECT_NE(engine::Registry::global().find(type), nullptr) << type;
}

TEST(RuntimeSetup, ABrokenContentFolderIsRefusedWithItsFile) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("grabline-setup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // set-up reads it. The text is well-formed JSON, so it is the value that has to be refused,
    // not the syntax.
    std::ofstream(dir / "layers.json") << "{\"Walls\": 99}";
    engine::Runtime rt(1);
    RuntimeOptions options;
    options.content_dir = dir.string();
    std::string error;
    // These checks do not stop the test on failure, so the folder is still removed at the end.
    EXPECT_FALSE(setup_runtime(rt, options, error));
    EXPECT_NE(error.find("layers.json"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game::test
