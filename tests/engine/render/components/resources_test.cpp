// Resources::LoadSprite without any renderer: which file wins, built-in shapes, misses and
// faulty files.
#include "engine/render/resources.hpp"
#include "../render_test_support.hpp"
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using render_test::TempDir;

namespace {

// Checks Resources::LoadSprite by writing small files into a temporary root and looking at the
// sprite and the log text that come back. SVGs are built with a chosen size, so the pixel size
// tells which file, or which version of it, was loaded. The fixture swaps the static resource root
// and puts it back, and its load helper wraps one call in a log capture. The default-root test has
// no fixture and depends on the others having restored that root.
std::string svg_of_size(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" fill=\"#fff\"/></svg>";
}

class LoadSprite : public ::testing::Test {
  protected:
    // Setting the root also forgets loaded sprites, so a test does not see those of an earlier one
    // that used the same path.
    void SetUp() override {
        old_root_ = Resources::root();
        Resources::set_root(dir.path().string());
    }
    void TearDown() override { Resources::set_root(old_root_); }

    /// The sprite and everything logged while loading it.
    SpriteRef load(const std::string& path, std::string& logged) {
        // The capture spans this one call, and the result overwrites the caller's string, so
        // nothing carries over from an earlier load.
        log::begin_capture();
        SpriteRef s = Resources::LoadSprite(path);
        logged = log::end_capture();
        return s;
    }

    TempDir dir;

  private:
    std::string old_root_;
};

TEST(Resources, TheDefaultRootIsTheContentResources) {
    EXPECT_EQ(Resources::root(), GRABLINE_CONTENT_DIR "/resources");
    SpriteRef hand = Resources::LoadSprite("OpenHands/0");
    ASSERT_TRUE(hand);
    EXPECT_GT(hand->pixel_size().x, 0);
}

TEST_F(LoadSprite, SvgWinsOverPngAndPngIsFoundAlone) {
    dir.write("Both.svg", svg_of_size(30, 20));
    // 8 x 8 against the SVG's 30 x 20, so the size below shows which file won.
    ASSERT_TRUE(render_test::write_png(dir.path() / "Both.png", 8, 8, render_test::quadrants));
    ASSERT_TRUE(
        render_test::write_png(dir.path() / "Only/Png.png", 50, 25, render_test::quadrants));
    std::string logged;
    SpriteRef both = load("Both", logged);
    ASSERT_TRUE(both) << logged;
    EXPECT_EQ(both->pixel_size(), (Vec2{30, 20}));
    EXPECT_EQ(both->path(), "Both");
    SpriteRef png = load("Only/Png", logged);
    ASSERT_TRUE(png) << logged;
    EXPECT_EQ(png->pixel_size(), (Vec2{50, 25}));
    // 50 x 25 pixels at 100 per unit.
    EXPECT_EQ(png->world_size(), (Vec2{0.5f, 0.25f}));
}

TEST_F(LoadSprite, EachPathIsLoadedOnceUntilTheRootChanges) {
    dir.write("Hand.svg", svg_of_size(10, 10));
    SpriteRef first = Resources::LoadSprite("Hand");
    dir.write("Hand.svg", svg_of_size(20, 20));
    // The file on disk is now 20 x 20, yet the same sprite object comes back: the second call does
    // not read it again.
    EXPECT_EQ(Resources::LoadSprite("Hand"), first);
    // Even setting the same folder again drops what was loaded, so the next call reads the new
    // file.
    Resources::set_root(dir.path().string());
    SpriteRef again = Resources::LoadSprite("Hand");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixel_size(), (Vec2{20, 20}));
}

TEST_F(LoadSprite, AMissingSpriteIsNullWithOnlyADebugLine) {
    std::string logged;
    EXPECT_FALSE(load("Missing/Hand", logged));
    EXPECT_NE(logged.find("debug: "), std::string::npos) << logged;
    EXPECT_NE(logged.find("Missing/Hand"), std::string::npos) << logged;
    // Searches the entire text, so neither the sprite path nor the message may contain "error" or
    // "info" by chance.
    EXPECT_EQ(logged.find("error"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("info"), std::string::npos) << logged;
}

TEST_F(LoadSprite, BuiltinShapesAreWhiteHundredPixelSquares) {
    for (const char* path : {"builtin:Square", "builtin:Circle"}) {
        std::string logged;
        SpriteRef s = load(path, logged);
        ASSERT_TRUE(s) << path << ": " << logged;
        EXPECT_EQ(s->path(), path);
        EXPECT_EQ(s->pixel_size(), (Vec2{100, 100}));
        EXPECT_EQ(s->world_size(), (Vec2{1, 1}));
    }
    EXPECT_NE(Resources::LoadSprite("builtin:Square"), Resources::LoadSprite("builtin:Circle"));
}

// Unlike a plain miss, these log an error: files that exist but cannot be used, paths that climb
// out of the root or are absolute, and unknown built-in names. The caller gets a null sprite in
// every case.
TEST_F(LoadSprite, FaultsAreErrorsNamingTheFileOrThePath) {
    dir.write("Broken.png", "not a png at all");
    dir.write("Empty.svg", "");
    dir.write("Sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
    struct Case {
        std::string path, expected;
    };
    for (const Case& c :
         {Case{"Broken", (dir.path() / "Broken.png").string()},
          Case{"Empty", (dir.path() / "Empty.svg").string() + ": the file is empty"},
          Case{"Sizeless", (dir.path() / "Sizeless.svg").string()},
          Case{"../Outside", "refusing sprite path \"../Outside\""},
          Case{"/etc/passwd", "refusing sprite path \"/etc/passwd\""},
          Case{"builtin:Triangle", "unknown built-in sprite \"builtin:Triangle\""}}) {
        std::string logged;
        EXPECT_FALSE(load(c.path, logged)) << c.path;
        EXPECT_NE(logged.find("error: "), std::string::npos) << c.path << ": " << logged;
        EXPECT_NE(logged.find(c.expected), std::string::npos) << c.path << ": " << logged;
    }
}

}  // namespace
