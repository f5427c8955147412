// Draws into memory (no display) and checks where pixels landed.
#include "render/renderer.hpp"
#include "render/texture_cache.hpp"
#include "render_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color;
using engine::Rect;
using engine::Vec2;
using namespace engine::render;
using namespace render_test;

namespace {

// The three channels lie 0.1 apart, well over the 0.03 tolerance of `near`, so a swapped channel
// or the black of a letterbox bar can't pass for the background.
const Color background{0.1f, 0.2f, 0.3f, 1};
const Color red_c{1, 0, 0, 1}, green_c{0, 1, 0, 1}, blue_c{0, 0, 1, 1}, white_c{1, 1, 1, 1};

// 540x960 with a view 16 units high: 60 pixels per unit, world (0, 0) at pixel (270, 480).
class OffscreenFrame : public ::testing::Test {
  protected:
    // The order matters: the cache is built on the renderer, and the PNGs have to be in the folder
    // before a test loads them by name. The frame is begun last, so a test can draw at once and
    // calls begin_frame again only to wipe what it drew. GoogleTest makes a new fixture for each
    // test, so no pixels or textures carry over.
    void SetUp() override {
        std::string error;
        renderer = Renderer::create_offscreen(540, 960, &error);
        ASSERT_TRUE(renderer) << error;
        ASSERT_TRUE(write_png(dir.path() / "quadrants.png", 32, 32, quadrants));
        // Opaque green square in the middle half, transparent around it.
        ASSERT_TRUE(write_png(dir.path() / "inset.png", 32, 32, [](int x, int y) {
            // Pixels 8 to 23 of 32 are the second and third quarters of each side, so the green
            // edge lies halfway between the centre and the border of the image.
            return (x >= 8 && x < 24 && y >= 8 && y < 24) ? green : clear_pixel;
        }));
        textures = std::make_unique<TextureCache>(*renderer, dir.path());
        renderer->set_view({0, 0}, 8);
        renderer->begin_frame(background);
    }

    // Goes through the renderer's own view transform, then cuts the fraction off to get the pixel
    // that holds the point. World (-3, -5) gives 270 - 180 = 90 and 480 - 300 = 180, counted from
    // the bottom left.
    Color at_world(Vec2 world) {
        const Vec2 s = renderer->world_to_screen(world);
        return renderer->read_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Color at_screen(float x, float y) { return renderer->read_pixel(int(x), int(y)); }

    /// Bright pixels (text is white) in a screen rectangle, sampled every other pixel.
    int bright_pixels(Rect r) {
        // Only red is looked at: the background has 0.1 there and white text 1, so a blended edge
        // pixel counts once the text covers a bit more than half of it (0.1 + 0.9 * 0.56 is about
        // 0.6). With the step of 2, a 200x60 rectangle gives 3000 samples.
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); y += 2)
            for (int x = int(r.x); x < int(r.x + r.w); x += 2)
                if (renderer->read_pixel(x, y).r > 0.6f) ++n;
        return n;
    }

    // Members are destroyed in reverse order: the cache goes before the renderer it was built on,
    // and the folder is removed last. Keep this order when adding members.
    TempDir dir;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextureCache> textures;
};

::testing::AssertionResult looks_like(Color actual, Color expected) {
    // Only red, green and blue decide the result; alpha appears just in the failure text.
    if (near(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << describe(actual) << ", expected " << describe(expected);
}
// The open `<<` at the end lets a caller append its own text, such as the name of a case. An
// expected colour written with braces needs parentheses around it, because the preprocessor would
// split it at its commas.
#define EXPECT_COLOR(actual, expected) EXPECT_TRUE(looks_like(actual, expected)) << #actual << ": "

}  // namespace

TEST_F(OffscreenFrame, ClearsToTheBackground) {
    EXPECT_COLOR(at_screen(0, 0), background);
    // (539, 959) is the last valid pixel of a 540x960 frame, diagonally opposite (0, 0).
    EXPECT_COLOR(at_screen(539, 959), background);
    EXPECT_COLOR(at_world({0, 0}), background);
}

TEST_F(OffscreenFrame, BoxCoversItsAreaOnly) {
    // The position is the centre, so the box spans x -4..-2 and y -5.5..-4.5. The corner probe
    // lies 0.1 units (6 pixels) inside two edges; the background probes lie 0.1 above the top edge
    // and 0.2 to the right of the right edge.
    renderer->draw_box({-3, -5}, {2, 1}, 0, red_c);
    EXPECT_COLOR(at_world({-3, -5}), red_c);
    EXPECT_COLOR(at_world({-2.1f, -4.6f}), red_c);  // near a corner
    EXPECT_COLOR(at_world({-3, -4.4f}), background);
    EXPECT_COLOR(at_world({-1.8f, -5}), background);
}

TEST_F(OffscreenFrame, TranslucentBoxBlendsWithWhatIsBelow) {
    // Half white over the background gives (0.1 + 1) / 2 = 0.55 in red and (0.3 + 1) / 2 = 0.65 in
    // blue.
    renderer->draw_box({0, 0}, {2, 2}, 0, {1, 1, 1, 0.5f});
    const Color c = at_world({0, 0});
    EXPECT_NEAR(c.r, (background.r + 1) / 2, 0.02f);
    EXPECT_NEAR(c.b, (background.b + 1) / 2, 0.02f);
}

TEST_F(OffscreenFrame, PositiveAnglesTurnCounterClockwise) {
    // A long thin bar turned +30 degrees: its right end rises.
    renderer->draw_box({2, 5}, {4, 0.4f}, 30, red_c);
    // 0.866 and 0.5 are the cosine and sine of 30 degrees, so this point lies on the bar's axis
    // 1.5 units from its centre, inside the half length of 2. The next probe is its mirror image
    // below the centre, which a clockwise turn would have painted.
    EXPECT_COLOR(at_world({2 + 1.5f * 0.866f, 5 + 1.5f * 0.5f}), red_c);
    EXPECT_COLOR(at_world({2 + 1.5f * 0.866f, 5 - 1.5f * 0.5f}), background);
}

TEST_F(OffscreenFrame, SpriteTurnsAndMirrorsAsSeenWithYUp) {
    // The four colours are what is seen on screen after mirroring and turning, not the quadrants
    // of the file. Turning counter-clockwise by 90 carries the file's top-right green to the top
    // left.
    struct Case {
        std::string what;
        float angle;
        bool flip_x, flip_y;
        Color top_left, top_right, bottom_left, bottom_right;
    };
    const Case cases[] = {
        {"upright", 0, false, false, red_c, green_c, blue_c, white_c},
        {"quarter turn counter-clockwise", 90, false, false, green_c, white_c, red_c, blue_c},
        {"quarter turn clockwise", -90, false, false, blue_c, red_c, white_c, green_c},
        {"half turn", 180, false, false, white_c, blue_c, green_c, red_c},
        {"mirrored left-right", 0, true, false, green_c, red_c, white_c, blue_c},
        {"mirrored top-bottom", 0, false, true, blue_c, white_c, red_c, green_c},
        // Mirrored in the sprite's own frame first, then turned.
        {"mirrored then turned", 90, true, false, red_c, blue_c, green_c, white_c},
    };
    auto quads = textures->load("quadrants");
    ASSERT_TRUE(quads);
    for (const Case& c : cases) {
        // Wipes the previous case, so that a draw that does nothing can't pass on pixels left from
        // an earlier turn.
        renderer->begin_frame(background);
        renderer->draw_sprite(*quads, {0, 0}, {4, 4}, c.angle, c.flip_x, c.flip_y, white_c);
        // The sprite spans -2..2 on both axes, so (±1, ±1) are the centres of its quadrants, far
        // from the filtered seams. The last probe, at y = 2.3, is just above the top edge.
        EXPECT_COLOR(at_world({-1, 1}), c.top_left) << c.what;
        EXPECT_COLOR(at_world({1, 1}), c.top_right) << c.what;
        EXPECT_COLOR(at_world({-1, -1}), c.bottom_left) << c.what;
        EXPECT_COLOR(at_world({1, -1}), c.bottom_right) << c.what;
        EXPECT_COLOR(at_world({0, 2.3f}), background) << c.what;
    }
}

TEST_F(OffscreenFrame, SpriteIsTintedAndSizedInWorldUnits) {
    auto quads = textures->load("quadrants");
    ASSERT_TRUE(quads);
    // Centre (2, -3) and size 1x3 give x 1.5..2.5 and y -4.5..-1.5. The two background probes lie
    // 0.1 outside the right and top edges, which would fail if width and height were swapped or
    // taken as pixels.
    renderer->draw_sprite(*quads, {2, -3}, {1, 3}, 0, false, false, {0.5f, 0.5f, 1, 1});
    // The tint multiplies channel by channel: white becomes the tint itself, and red keeps only 1
    // * 0.5 in its red channel.
    EXPECT_COLOR(at_world({2.25f, -4.2f}), (Color{0.5f, 0.5f, 1, 1}));  // white, tinted
    EXPECT_COLOR(at_world({1.75f, -1.8f}), (Color{0.5f, 0, 0, 1}));     // red, tinted
    EXPECT_COLOR(at_world({2.6f, -3}), background);
    EXPECT_COLOR(at_world({2, -1.4f}), background);
}

TEST_F(OffscreenFrame, OutlineSurroundsTheOpaquePixelsOnly) {
    auto inset = textures->load("inset");
    ASSERT_TRUE(inset);
    // Drawn 2 units wide, so the opaque square spans -0.5..0.5; the outline adds 0.2.
    renderer->draw_sprite_outline(*inset, {0, 0}, {2, 2}, 0, false, false, white_c, red_c, 0.2f);
    EXPECT_COLOR(at_world({0, 0}), green_c);
    // The outline reaches from 0.5 to 0.7, so 0.6 is in its middle. At 0.9 the probe is still
    // inside the image, whose edge is at 1, which shows that the outline follows the opaque pixels
    // and not the image's rectangle.
    EXPECT_COLOR(at_world({0.6f, 0}), red_c);
    EXPECT_COLOR(at_world({0, -0.6f}), red_c);
    EXPECT_COLOR(at_world({0.9f, 0}), background);  // transparent part of the image
    EXPECT_COLOR(at_world({0.9f, 0.9f}), background);
}

TEST_F(OffscreenFrame, ThickLineBentSharplyCoversTheBendAndNotTheGap) {
    const std::vector<Vec2> hairpin = {{-3, -2}, {2, 0}, {-3, 0.5f}};
    for (LineJoin join : {LineJoin::round, LineJoin::miter}) {
        // Without a fresh frame the round stroke would still be there under the mitered one, and
        // the probe at x = 2.2 would find blue in both passes.
        renderer->begin_frame(background);
        renderer->draw_polyline(hairpin, 0.5f, blue_c, join);
        const char* name = join == LineJoin::round ? "round" : "miter";
        // Half the width is 0.25, so the round join reaches x = 2.25 and covers 2.2, while the
        // bevel crosses y = 0 at about x = 2.06 and covers only 2.03.
        EXPECT_COLOR(at_world({2, 0}), blue_c) << name;      // the joint
        EXPECT_COLOR(at_world({2.03f, 0}), blue_c) << name;  // just past the bend
        // This bend is past the miter limit: bevelled, while the round join reaches further.
        EXPECT_COLOR(at_world({2.2f, 0}), join == LineJoin::round ? blue_c : background) << name;
        EXPECT_COLOR(at_world({-0.5f, -1}), blue_c) << name;      // first arm
        EXPECT_COLOR(at_world({-0.5f, 0.25f}), blue_c) << name;   // second arm
        EXPECT_COLOR(at_world({-2, -0.6f}), background) << name;  // between the arms
        EXPECT_COLOR(at_world({2.7f, 0}), background) << name;    // no spike past the bend
    }
}

TEST_F(OffscreenFrame, TextAppearsWhereItIsAligned) {
    // World text 1 unit (60 px) high, centred at (0, 6): pixel (270, 840).
    renderer->draw_text("HELLO", {0, 6}, 1, white_c, TextAlign::center);
    // The text's rows are 810 to 870 around y = 840. The checks on both side margins and on the
    // band below fail if the text is anchored at an end or shifted by its height.
    EXPECT_GT(bright_pixels({170, 810, 200, 60}), 100);
    EXPECT_EQ(bright_pixels({0, 800, 120, 80}), 0);
    EXPECT_EQ(bright_pixels({420, 800, 120, 80}), 0);
    EXPECT_EQ(bright_pixels({170, 720, 200, 60}), 0);

    // Clears HELLO, so the counts below come from the two screen texts alone.
    renderer->begin_frame(background);
    renderer->draw_text_screen("Left", {40, 100}, 30, white_c, TextAlign::left);
    renderer->draw_text_screen("Right", {500, 300}, 30, white_c, TextAlign::right);
    // The given point is the left end of the text and the middle of its height: 30 pixels around y
    // = 100 are rows 85 to 115. The empty check next to it stops at x = 38, leaving 2 pixels for
    // soft glyph edges; the right-aligned text gets 3.
    EXPECT_GT(bright_pixels({40, 85, 60, 30}), 20);
    EXPECT_EQ(bright_pixels({0, 80, 38, 40}), 0);
    EXPECT_GT(bright_pixels({440, 285, 60, 30}), 20);
    EXPECT_EQ(bright_pixels({503, 280, 37, 40}), 0);
    EXPECT_EQ(bright_pixels({0, 500, 540, 100}), 0);
}

TEST_F(OffscreenFrame, ScreenDrawingUsesBottomLeftOrigin) {
    // The rectangle covers x 10..40 and y 20..60. Each probe lies 2 pixels inside or outside an
    // edge, so an origin at the top or a swapped size would show.
    renderer->draw_rect_screen({10, 20, 30, 40}, red_c);
    EXPECT_COLOR(at_screen(12, 22), red_c);
    EXPECT_COLOR(at_screen(38, 58), red_c);
    EXPECT_COLOR(at_screen(12, 62), background);
    EXPECT_COLOR(at_screen(12, 18), background);

    auto quads = textures->load("quadrants");
    ASSERT_TRUE(quads);
    // Each quadrant is drawn 32 pixels wide and high, so (110, 10) falls in the bottom-left one
    // and (150, 54), at offset (50, 54), in the top-right one.
    renderer->draw_image_screen(*quads, {100, 0, 64, 64}, white_c);
    EXPECT_COLOR(at_screen(110, 10), blue_c);  // the image's bottom-left stays bottom-left
    EXPECT_COLOR(at_screen(150, 54), green_c);
}

TEST_F(OffscreenFrame, LastFrameStaysReadableAfterPresent) {
    renderer->draw_box({0, 0}, {1, 1}, 0, green_c);
    renderer->present();
    EXPECT_COLOR(at_world({0, 0}), green_c);
    // Column -1 and row 960 are one step outside the frame, whose last row is 959. Such a read
    // gives black instead of touching memory out of range.
    EXPECT_COLOR(renderer->read_pixel(-1, 0), (Color{0, 0, 0, 0}));
    EXPECT_COLOR(renderer->read_pixel(0, 960), (Color{0, 0, 0, 0}));
}

TEST(OffscreenRenderer, LetterboxIsBlackAndScreenshotHasTheWholeOutput) {
    std::string error;
    auto r = Renderer::create_offscreen(800, 960, &error);  // 130 px bars on each side
    ASSERT_TRUE(r) << error;
    r->set_view({0, 0}, 8);
    r->begin_frame(background);
    r->draw_box({100, 0}, {1, 1}, 0, red_c);         // far outside the view: must not reach a bar
    // The rectangle starts at output column 130 - 50 = 80 and would end at 180. Only columns from
    // 130 on may turn red, hence black at 125 and red at 135 further down.
    r->draw_rect_screen({-50, 0, 100, 100}, red_c);  // half in the left bar
    TempDir dir;
    const std::string file = (dir.path() / "shot.png").string();
    ASSERT_TRUE(r->save_png(file, &error)) << error;

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // A loaded PNG can have another pixel layout, while `color_of` expects 32-bit ARGB. The
    // conversion makes a new surface, so the loaded one is freed right after it.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 800);
    EXPECT_EQ(shot->h, 960);
    // The pitch counts bytes and may include padding, so the row is found on a byte pointer before
    // it is read as 32-bit pixels. Here y runs down from the top: row 950 is near the bottom,
    // where the red rectangle was drawn.
    auto pixel = [&](int x, int y) {
        return color_of(reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch)[x]);
    };
    EXPECT_COLOR(pixel(5, 950), (Color{0, 0, 0, 1}));
    EXPECT_COLOR(pixel(125, 950), (Color{0, 0, 0, 1}));
    EXPECT_COLOR(pixel(795, 10), (Color{0, 0, 0, 1}));
    EXPECT_COLOR(pixel(135, 950), red_c);
    EXPECT_COLOR(pixel(400, 480), background);
    SDL_FreeSurface(shot);

    // The folder doesn't exist, so saving has to fail, and the message has to name the file.
    EXPECT_FALSE(r->save_png((dir.path() / "missing" / "shot.png").string(), &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
}

TEST(OffscreenRenderer, RefusesAnEmptySize) {
    std::string error;
    // No renderer is made for a zero width, and the message has to give the size as width x
    // height.
    EXPECT_FALSE(Renderer::create_offscreen(0, 100, &error));
    EXPECT_NE(error.find("0x100"), std::string::npos) << error;
}
