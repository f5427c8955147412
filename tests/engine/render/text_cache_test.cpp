/*
 * Checks that a font file can be found on the system and that text is turned into textures held in
 * a cache of bounded size. The fixture gives each cache test its own offscreen renderer, and the
 * caches are built on it. Identity of the returned handles tells a cached string from a freshly
 * rendered one.
 */
#include "render/text_cache.hpp"

#include "engine/core/log.hpp"
#include "render/renderer.hpp"
#include "render/system_font.hpp"
#include "render_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace engine;
using namespace engine::render;

namespace {

class TextCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        renderer = Renderer::create_offscreen(90, 160, &error);
        ASSERT_TRUE(renderer) << error;
    }
    std::unique_ptr<TextCache> make(std::size_t max_strings = 256) {
        std::string error;
        // The empty argument leaves the font file unnamed; the refusal test below passes a file in
        // its place.
        auto cache = TextCache::create(*renderer, &error, {}, max_strings);
        EXPECT_TRUE(cache) << error;
        return cache;
    }
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST(SystemFont, FindsAnInstalledFontFile) {
    std::string error;
    const std::string file = find_system_font(&error);
    ASSERT_FALSE(file.empty()) << error;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // A family nobody has still gives fontconfig's best font rather than nothing.
    EXPECT_FALSE(find_system_font(&error, "No Such Family 12345").empty()) << error;
}

TEST_F(TextCacheTest, RendersUtf8TextSizedByPixelSize) {
    auto cache = make();
    ASSERT_TRUE(cache);
    auto small = cache->render("Grüße ✓", 16, TextAlign::left);
    auto large = cache->render("Grüße ✓", 48, TextAlign::left);
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    // 48 is three times 16, so asking for more than twice the size leaves room for rounding of
    // glyph widths.
    EXPECT_GT(large->width(), small->width() * 2);
    EXPECT_GT(large->height(), small->height() * 2);
    const Vec2 measured = cache->measure("Grüße ✓", 48);
    EXPECT_NEAR(measured.x, large->width(), 2);

    auto two_lines = cache->render("one\ntwo", 16, TextAlign::center);
    ASSERT_TRUE(two_lines);
    // Half as much again is enough to prove a second line: with a small height of 20, the bound is
    // 20 * 3 / 2 = 30.
    EXPECT_GT(two_lines->height(), small->height() * 3 / 2);
    EXPECT_FALSE(cache->render("", 16, TextAlign::left));  // nothing to draw, no error
}

TEST_F(TextCacheTest, KeepsOnlyTheMostRecentlyUsedStrings) {
    auto cache = make(3);
    ASSERT_TRUE(cache);
    auto a = cache->render("a", 20, TextAlign::left);
    auto b = cache->render("b", 20, TextAlign::left);
    cache->render("c", 20, TextAlign::left);
    EXPECT_EQ(cache->render("a", 20, TextAlign::left), a);  // a is now the most recent
    cache->render("d", 20, TextAlign::left);                // evicts b, the least recent
    EXPECT_EQ(cache->cached_strings(), 3u);
    EXPECT_EQ(cache->render("a", 20, TextAlign::left), a);
    // Rendering b again evicts c. The old b is still held here, so its address cannot be reused
    // and a different handle means a new texture.
    EXPECT_NE(cache->render("b", 20, TextAlign::left), b);
    // Size and alignment are part of what is cached.
    EXPECT_NE(cache->render("a", 21, TextAlign::left), a);
    EXPECT_NE(cache->render("a", 20, TextAlign::right), a);
    EXPECT_EQ(cache->cached_strings(), 3u);
}

TEST_F(TextCacheTest, UnreadableFontIsRefusedWithItsName) {
    render_test::TempDir dir;
    dir.write("fake.ttf", "not a font");
    for (const std::string& file :
         {(dir.path() / "fake.ttf").string(), (dir.path() / "none.ttf").string()}) {
        std::string error;
        EXPECT_FALSE(TextCache::create(*renderer, &error, file));
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
}
