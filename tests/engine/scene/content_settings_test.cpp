// A content folder's shared settings: its layers, its materials and its resource root, each file
// optional, a bad one refused with its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../render/render_test_support.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/render/material.hpp"
#include "engine/render/resources.hpp"

namespace engine {
namespace {

// Loading settings changes state shared by the whole process: layers, materials and the resource
// root. Each test therefore has to put it back, or later tests would see its leftovers.
class ContentSettings : public ::testing::Test {
  protected:
    void TearDown() override {
        // Back to the shipped content for the tests that follow.
        Material::clear_library();
        std::string error;
        EXPECT_TRUE(load_content_settings(GRABLINE_CONTENT_DIR, error)) << error;
        // Comes after the load, because the load itself points the root at the resources folder of
        // the content it read.
        Resources::set_root(previous_root_);
    }

    render_test::TempDir dir;
    // Read when the fixture is constructed, before the test body can change the root.
    std::string previous_root_ = Resources::root();
};

TEST_F(ContentSettings, ReadsLayersAndMaterialsAndSetsTheResourceRoot) {
    dir.write("layers.json", R"({"Default": 0, "Lava": 12})");
    dir.write("materials.json", R"({"Probe": {"color": "#ff0000"}})");
    std::string error;
    ASSERT_TRUE(load_content_settings(dir.path().string(), error)) << error;
    EXPECT_EQ(Layers::global().index_of("Lava"), 12);
    EXPECT_FLOAT_EQ(Material::named("Probe")->color.g, 0.0f);
    // The folder resources was not created here, so setting the root does not require it to exist.
    EXPECT_EQ(Resources::root(), dir.path().string() + "/resources");
}

TEST_F(ContentSettings, AFolderWithoutThemIsFine) {
    std::string error;
    EXPECT_TRUE(load_content_settings(dir.path().string(), error)) << error;
    EXPECT_EQ(Resources::root(), dir.path().string() + "/resources");
}

// The label doubles as the suffix of the test's name, so it must be unique and hold just letters,
// digits and underscores.
struct BadCase {
    std::string what;
    std::string file;      // the file made bad
    std::string contents;  // empty: the file is a folder
    std::string reason;    // part of the message
};

// The base is already a gtest Test, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadContentSettings : public ContentSettings, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentSettings, AreRefusedWithTheFileNamed) {
    const BadCase& c = GetParam();
    if (c.contents.empty())
        std::filesystem::create_directories(dir.path() / c.file);
    else
        dir.write(c.file, c.contents);
    std::string error;
    EXPECT_FALSE(load_content_settings(dir.path().string(), error));
    EXPECT_NE(error.find((dir.path() / c.file).string()), std::string::npos) << error;
    // An empty reason is found in any text, so those rows check just the file name.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadContentSettings,
    ::testing::Values(BadCase{"layers_not_json", "layers.json", "{\"Walls\": ", ""},
                      BadCase{"layers_a_folder", "layers.json", "", "it is a folder"},
                      BadCase{"materials_not_json", "materials.json", "[1, 2", ""},
                      BadCase{"materials_a_folder", "materials.json", "", "it is a folder"}),
    [](const auto& info) { return info.param.what; });

}  // namespace
}  // namespace engine
