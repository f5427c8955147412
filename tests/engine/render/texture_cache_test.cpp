/*
 * Checks how image names under a resource root become textures, through caches built on an
 * offscreen renderer. Tests write PNG and SVG files into a temporary folder, load them by name and
 * compare sizes, handle identity and pixels. A failed load gives a null handle, so the log
 * captured around it tells apart a missing file, a broken file and a refused name. The last test
 * checks textures that are still held after the cache and the renderer are gone.
 */
#include "render/texture_cache.hpp"

#include "engine/core/log.hpp"
#include "render/renderer.hpp"
#include "render_test_support.hpp"

#include <gtest/gtest.h>

#include <string>

using engine::Vec2;
using namespace engine;
using namespace engine::render;
using namespace render_test;

namespace {

// An SVG 20x10 units: red on the left half, blue on the right.
const char* two_halves_svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                             R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>)"
                             R"(<rect x="10" y="0" width="10" height="10" fill="#0000ff"/></svg>)";

// The root is one level below the temporary folder, so tests can put a file just outside it.
// Members are destroyed in reverse order: the renderer goes first and the folder last.
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        renderer = Renderer::create_offscreen(90, 160, &error);
        ASSERT_TRUE(renderer) << error;
        root = dir.path() / "resources";
        std::filesystem::create_directories(root);
    }

    TempDir dir;
    std::filesystem::path root;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST_F(TextureCacheTest, LoadsPngAndSvgByNameAndPrefersSvg) {
    ASSERT_TRUE(write_png(root / "icons" / "dot.png", 12, 7, [](int, int) { return red; }));
    // Both files answer to the name both; their sizes, 4x4 and 20x10, show which one was loaded.
    ASSERT_TRUE(write_png(root / "both.png", 4, 4, [](int, int) { return green; }));
    dir.write("resources/both.svg", two_halves_svg);
    TextureCache cache(*renderer, root, 2);

    auto dot = cache.load("icons/dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->width(), 12);
    EXPECT_EQ(dot->height(), 7);
    EXPECT_EQ(dot->source_size(), (Vec2{12, 7}));  // PNGs are never rescaled

    auto both = cache.load("both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->pixel_size(), (Vec2{40, 20}));  // SVG at twice its own size
    EXPECT_EQ(both->source_size(), (Vec2{20, 10}));

    EXPECT_EQ(cache.load("icons/dot"), dot) << "second load is served from the cache";
    EXPECT_EQ(cache.load("icons/dot.png"), cache.load("icons/dot.png"));
    EXPECT_TRUE(cache.load("both.png"));  // an explicit extension picks that file
    EXPECT_EQ(cache.load("both.png")->width(), 4);
}

TEST_F(TextureCacheTest, SvgIsRasterisedAtTheCurrentScale) {
    dir.write("resources/halves.svg", two_halves_svg);
    TextureCache cache(*renderer, root, 1);
    auto small = cache.load("halves");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixel_size(), (Vec2{20, 10}));
    // The new scale applies to later loads: halves is rasterised again at 20 * 3 by 10 * 3 pixels
    // instead of being served at the old size.
    cache.set_svg_scale(3);
    auto big = cache.load("halves");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->pixel_size(), (Vec2{60, 30}));
    EXPECT_EQ(small->width(), 20) << "handles given out earlier stay as they were";

    // The colours land where the file puts them.
    renderer->set_view({0, 0}, 8);
    renderer->begin_frame({0, 0, 0, 1});
    renderer->draw_sprite(*big, {0, 0}, {8, 4}, 0, false, false, {1, 1, 1, 1});
    // The centre of the 90x160 target is (45, 80), which is where the two halves meet, so 10
    // pixels to the left is red and 10 to the right is blue.
    EXPECT_TRUE(near(renderer->read_pixel(45 - 10, 80), {1, 0, 0, 1}));
    EXPECT_TRUE(near(renderer->read_pixel(45 + 10, 80), {0, 0, 1, 1}));
}

TEST_F(TextureCacheTest, MissingResourceIsNullWithoutAnErrorLine) {
    TextureCache cache(*renderer, root);
    log::begin_capture();
    EXPECT_FALSE(cache.load("OpenHands/0"));
    // Asking twice covers the repeat of a known miss as well as the first lookup.
    EXPECT_FALSE(cache.load("OpenHands/0"));
    const std::string logged = log::end_capture();
    EXPECT_EQ(logged.find("error"), std::string::npos) << logged;
}

TEST_F(TextureCacheTest, UndecodableFileIsAnErrorNamingTheFile) {
    struct Case {
        std::string file, bytes, name;
    };
    // The cut file needs its length of 16 given, because it holds zero bytes at which a plain C
    // string would end.
    const Case cases[] = {
        {"broken.png", "this is not a PNG at all", "broken"},
        {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "cut"},
        {"empty.png", "", "empty"},
        {"broken.svg", "<svg nonsense", "broken_svg"},
    };
    for (const Case& c : cases) {
        // The folder is shared by the rows, so the broken SVG gets a name of its own; as
        // broken.svg it would answer to the same name as broken.png.
        const std::string file = c.name == "broken_svg" ? "broken_svg.svg" : c.file;
        dir.write("resources/" + file, c.bytes);
        TextureCache cache(*renderer, root);
        log::begin_capture();
        EXPECT_FALSE(cache.load(c.name)) << file;
        const std::string logged = log::end_capture();
        EXPECT_NE(logged.find("error: "), std::string::npos) << file << ": " << logged;
        EXPECT_NE(logged.find((root / file).string()), std::string::npos) << logged;
    }
}

TEST_F(TextureCacheTest, NamesLeavingTheRootAreRefused) {
    // A real image just outside the root must stay out of reach.
    ASSERT_TRUE(write_png(dir.path() / "secret.png", 2, 2, [](int, int) { return red; }));
    ASSERT_TRUE(write_png(root / "ok.png", 2, 2, [](int, int) { return red; }));
    TextureCache cache(*renderer, root);
    // The spelling itself is what gets refused: ./ok points at an image that exists and loads as
    // ok further down. The second entry climbs out through a subfolder, and the last two use a
    // Windows separator and a drive letter.
    const std::string refused[] = {"../secret",
                                   "icons/../../secret",
                                   (dir.path() / "secret").string(),
                                   "./ok",
                                   "a//ok",
                                   "",
                                   "..\\secret",
                                   "C:secret"};
    for (const std::string& name : refused) {
        log::begin_capture();
        EXPECT_FALSE(cache.load(name)) << name;
        const std::string logged = log::end_capture();
        EXPECT_NE(logged.find("refusing"), std::string::npos) << name << ": " << logged;
    }
    EXPECT_TRUE(cache.load("ok"));
    EXPECT_TRUE(TextureCache::is_safe_name("hands/open.0"));
    EXPECT_TRUE(TextureCache::is_safe_name("a..b"));  // dots inside a name are fine
}

TEST_F(TextureCacheTest, TexturesMayOutliveTheirRenderer) {
    ASSERT_TRUE(write_png(root / "dot.png", 8, 8, [](int, int) { return red; }));
    std::shared_ptr<Texture> kept;
    {
        TextureCache cache(*renderer, root);
        kept = cache.load("dot");
        ASSERT_TRUE(kept);
        // Made while the renderer still exists, so the calls after its end can return the finished
        // silhouette.
        ASSERT_TRUE(kept->silhouette());
    }
    renderer.reset();
    EXPECT_EQ(kept->width(), 8);
    EXPECT_EQ(kept->silhouette(), kept->silhouette());
    kept.reset();  // must not touch the destroyed SDL renderer (AddressSanitizer watches)
}
