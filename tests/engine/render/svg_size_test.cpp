// The size an SVG declares, read without rasterising, must be the size the rasteriser gives it;
// and a picture resized for drawing must rasterise at exactly that size, stretched to fill it.
#include "render/svg_size.hpp"

#include "render/renderer.hpp"
#include "render/resource_sprite.hpp"
#include "render/texture_cache.hpp"
#include "render_test_support.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

using namespace engine;
using namespace engine::render;
using namespace render_test;

namespace {

struct DeclaredCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* name;
    std::string text;
    std::optional<Vec2> size;  // nullopt: refused
    const char* reason = "";   // part of the refusal
};

class SvgDeclaredSize : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(SvgDeclaredSize, IsReadFromTheRootElement) {
    const auto& c = GetParam();
    std::string why;
    const auto size = svg_declared_size(c.text, &why);
    // A refusal is checked by its message too, so a case can't pass by being refused for another
    // reason.
    if (c.size) {
        ASSERT_TRUE(size) << why;
        EXPECT_EQ(*size, *c.size);
    } else {
        EXPECT_FALSE(size);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// An inch is 96 pixels, so 72pt also gives 96. Fractions round up: 10.2 gives 11 and 3.9 gives 4.
// With a width of 50 and a view box of 25x10, the missing height is taken from the box as it
// stands, 10, and isn't scaled to 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgDeclaredSize,
    ::testing::Values(
        DeclaredCase{"plain", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40">)",
                     Vec2{100, 40}},
        DeclaredCase{"units_and_quotes", "<?xml version='1.0'?><svg height='1in' width=\"72pt\">",
                     Vec2{96, 96}},
        DeclaredCase{"fraction_rounds_up", R"(<svg width="10.2px" height="3.9"/>)", Vec2{11, 4}},
        DeclaredCase{"view_box_only", R"(<svg viewBox="0,0 30 12"></svg>)", Vec2{30, 12}},
        DeclaredCase{"width_wins_over_view_box", R"(<svg width="50" viewBox="0 0 25 10">)",
                     Vec2{50, 10}},
        DeclaredCase{"svg_inside_a_comment_first", "<!-- <svgfoo> --><svg width='2' height='3'>",
                     Vec2{2, 3}},
        DeclaredCase{"no_root", "<html/>", std::nullopt, "no <svg> element"},
        DeclaredCase{"not_closed", "<svg nonsense", std::nullopt, "not closed"},
        DeclaredCase{"relative_width", R"(<svg width="100%" height="10">)", std::nullopt,
                     "not an absolute length"},
        DeclaredCase{"no_size", R"(<svg xmlns="http://www.w3.org/2000/svg">)", std::nullopt,
                     "declares no size"},
        DeclaredCase{"zero", R"(<svg width="0" height="10">)", std::nullopt, "empty size"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Size 0, 0 asks SDL_image for the picture's own size. The stream reads straight from `text`
// without a copy, and the loader leaves it open, so it is closed here. The result is null when the
// text can't be rasterised.
Surface rasterise(const std::string& text) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    Surface s(IMG_LoadSizedSVG_RW(rw, 0, 0));
    SDL_RWclose(rw);
    return s;
}

// Binary mode keeps the bytes as they are in the file. A file that can't be opened gives an empty
// string.
std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sprites take their size from the declaration now, so every picture the game ships must
// declare exactly the size the rasteriser gives it.
TEST(SvgDeclaredSize, MatchesTheRasterOfEveryShippedPicture) {
    // Counts the pictures compared, so that a wrong or empty folder fails at the end instead of
    // passing with nothing checked.
    int checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(GRABLINE_CONTENT_DIR "/resources")) {
        if (entry.path().extension() != ".svg") continue;
        const std::string text = read_text(entry.path());
        std::string why;
        const auto declared = svg_declared_size(text, &why);
        // An unreadable picture ends the test here, while a wrong size further down is only
        // recorded, so one run lists all mismatches up to that point.
        ASSERT_TRUE(declared) << entry.path() << ": " << why;
        const Surface raster = rasterise(text);
        ASSERT_TRUE(raster) << entry.path() << ": " << IMG_GetError();
        EXPECT_EQ(*declared, (Vec2{float(raster->w), float(raster->h)})) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no pictures found under the content folder";
}

// Converts the whole surface on every call, which is fine for a few probes but slow in a loop over
// pixels. The cast is needed because SDL takes a non-const pointer. The value is copied out before
// the converted surface is freed.
std::uint32_t pixel(const SDL_Surface& s, int x, int y) {
    Surface argb(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&s), SDL_PIXELFORMAT_ARGB8888, 0));
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                  y * argb->pitch)[x];
}

// Red left half, blue right half, 20x10.
const std::string halves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                           R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>)"
                           R"(<rect x="10" y="0" width="10" height="10" fill="#0000ff"/></svg>)";

TEST(SvgResized, RasterisesAtExactlyTheAskedSizeStretched) {
    // From 20x10 these are much too tall, much too wide, and the same shape at twice the size.
    for (const Vec2 size : {Vec2{7, 90}, Vec2{200, 3}, Vec2{40, 20}}) {
        const auto resized = svg_resized(halves, size);
        ASSERT_TRUE(resized);
        const Surface raster = rasterise(*resized);
        ASSERT_TRUE(raster) << *resized;
        EXPECT_EQ(raster->w, int(size.x)) << *resized;
        EXPECT_EQ(raster->h, int(size.y)) << *resized;
        // Stretched, not fitted: the halves still split the width, top to bottom.
        const int h = raster->h;
        // Bottom left and top right are the corners that a picture fitted in proportion would
        // leave empty: at 7x90 it would be only 3.5 pixels high. The mask drops alpha and compares
        // colour alone.
        EXPECT_EQ(pixel(*raster, 0, h - 1) & 0xFFFFFF, 0xFF0000u) << *resized;
        EXPECT_EQ(pixel(*raster, raster->w - 1, 0) & 0xFFFFFF, 0x0000FFu) << *resized;
    }
}

TEST(SvgResized, KeepsAViewBoxAndAttributesInSingleQuotes) {
    const std::string text =
        R"(<svg width="20" height="10" viewBox="0 0 40 20" font-family='"Sans"'><g/></svg>)";
    // Only the size may change in the root tag. The double quotes inside a single-quoted value
    // mustn't end it early, and what follows the tag has to come through untouched.
    const auto resized = svg_resized(text, {5, 5});
    ASSERT_TRUE(resized);
    EXPECT_NE(resized->find(R"(viewBox="0 0 40 20")"), std::string::npos) << *resized;
    EXPECT_NE(resized->find(R"(font-family='"Sans"')"), std::string::npos) << *resized;
    EXPECT_NE(resized->find("<g/></svg>"), std::string::npos) << *resized;
    // A picture whose own size can't be read, here because of the percentage, can't be resized
    // either.
    EXPECT_FALSE(svg_resized("<svg width='1%'>", {5, 5}));
}

class SpriteRasters : public ::testing::Test {
  protected:
    // The cache is built on the renderer, so the renderer has to come first.
    void SetUp() override {
        std::string error;
        renderer = Renderer::create_offscreen(90, 160, &error);
        ASSERT_TRUE(renderer) << error;
        textures = std::make_unique<TextureCache>(*renderer, dir.path());
    }
    ResourceSprite sprite(const std::string& text) {
        return ResourceSprite("halves", {20, 10}, std::vector<char>(text.begin(), text.end()), true,
                              "halves.svg");
    }

    TempDir dir;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextureCache> textures;
};

TEST_F(SpriteRasters, AreMadeAtTheDrawnSizeAndSharedWhenClose) {
    const ResourceSprite s = sprite(halves);
    // The asked size is brought to whole pixels: 100.4 becomes 100.
    const auto wide = s.texture(*textures, {100.4f, 21});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pixel_size(), (Vec2{100, 21}));
    // 104x20 differs from 100x21 by about 4 and 5 percent. Comparing the handles shows that the
    // existing texture came back and not an equal copy.
    EXPECT_EQ(s.texture(*textures, {104, 20}), wide) << "within a tenth: the same raster";
    const auto tall = s.texture(*textures, {10, 300});
    ASSERT_TRUE(tall);
    EXPECT_NE(tall, wide);
    EXPECT_EQ(tall->pixel_size(), (Vec2{10, 300}));
    EXPECT_EQ(s.raster_count(), 2u);
    EXPECT_EQ(s.texture(*textures, {100, 21}), wide) << "both sizes are kept";

    // Textures made for a drawn size are dropped here. The next request makes a new one, and the
    // count falls from 2 to 1 because both old rasters are forgotten, not only the one asked for
    // again.
    textures->invalidate_made();  // the window was resized
    const auto again = s.texture(*textures, {100, 21});
    ASSERT_TRUE(again);
    EXPECT_NE(again, wide);
    EXPECT_EQ(s.raster_count(), 1u);
}

TEST_F(SpriteRasters, AreCappedAndTheOneUnusedLongestGoes) {
    const ResourceSprite s = sprite(halves);
    // Sizes that double from one to the next on each side: no two are close.
    std::vector<Vec2> sizes;
    // 10, 20, 40 and so on up to 1280 are 8 values per side, so 64 pairs. The check below ties
    // this to the limit: if the limit changes, the sizes have to change with it.
    for (float w = 10; w <= 1280; w *= 2)
        for (float h = 10; h <= 1280; h *= 2) sizes.push_back({w, h});
    ASSERT_EQ(sizes.size(), ResourceSprite::raster_limit);
    const auto first = s.texture(*textures, sizes.front());
    for (std::size_t i = 1; i < sizes.size(); ++i) ASSERT_TRUE(s.texture(*textures, sizes[i]));
    EXPECT_EQ(s.raster_count(), ResourceSprite::raster_limit);
    // This request matters beyond its result: it marks 10x10 as just used, which leaves 10x20, the
    // second one made, as the longest unused.
    EXPECT_EQ(s.texture(*textures, {10, 10}), first) << "the first one was just used";
    // Not close to any kept size, so a new raster is needed while the store is full, and one has
    // to go.
    ASSERT_TRUE(s.texture(*textures, {3000, 10}));
    EXPECT_EQ(s.raster_count(), ResourceSprite::raster_limit);
    EXPECT_EQ(s.texture(*textures, {10, 10}), first) << "a later, unused one made room";
}

TEST_F(SpriteRasters, OpaquePicturesAreKnownAsSuch) {
    // The two rectangles fill the whole picture, so no pixel is see-through. The sprite is a
    // temporary that ends with this statement, so the returned texture has to outlive it.
    const auto opaque = sprite(halves).texture(*textures, {20, 10});
    ASSERT_TRUE(opaque);
    EXPECT_TRUE(opaque->opaque());
    // A circle of radius 5 in a 20x20 picture leaves everything near the border transparent.
    const std::string dot = R"(<svg width="20" height="20"><circle cx="10" cy="10" r="5"/></svg>)";
    const auto round = sprite(dot).texture(*textures, {20, 20});
    ASSERT_TRUE(round);
    EXPECT_FALSE(round->opaque()) << "the corners are clear";
}

}  // namespace
