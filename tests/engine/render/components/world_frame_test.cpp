// Whole frames drawn off-screen through install_display: where sprites, lines and text land,
// how flips, tints, shared materials and sorting orders show, and the overlay pass.
#include "engine/core/game_object.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/overlay.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/canvas.hpp"
#include "render_frame_support.hpp"

#include <vector>

using namespace engine;
using namespace render_test;

namespace {

// Draws whole frames off-screen and checks the pixels that come back. A test fills the scene,
// calls frame(), which runs one tick and reloads the saved screenshot, and then samples colours at
// world points or at raw screen pixels. Text is judged by counting bright pixels in a rectangle,
// where the background's red of 0.1 stays below the threshold. Components and materials are read
// anew for a frame, so a test can change one and draw again. Screen positions have their origin at
// the bottom left, y up.
const Color red_c{1, 0, 0, 1}, green_c{0, 1, 0, 1}, blue_c{0, 0, 1, 1}, white_c{1, 1, 1, 1},
    magenta_c{1, 0, 1, 1};

class WorldFrame : public RenderFrame {
  protected:
    // Loads the sprite at once, so a file it names must be written to the temporary folder before
    // this call. The scene owns the object and the component; the returned reference is for
    // further settings.
    SpriteRenderer& sprite_at(const std::string& name, Vec2 at, const std::string& path) {
        GameObject& o = scene->create_object(name);
        o.transform().set_position({at.x, at.y, 0});
        auto& r = o.add_component<SpriteRenderer>();
        r.set_sprite_path(path);
        return r;
    }
};

// Both arguments are evaluated again for the failure message, so they must have no side effects. A
// braced colour needs parentheses around it, because the preprocessor would split it at its
// commas.
#define EXPECT_COLOR(actual, expected) \
    EXPECT_TRUE(near(actual, expected)) << describe(actual) << " instead of " << describe(expected)

TEST_F(WorldFrame, ShowsTheSpriteTheBentLineAndTheTextWhereTheyAre) {
    dir.write("Pics/Quadrants.svg", quadrants_svg);
    GameObject& pic = scene->create_object("Pic");
    pic.transform().set_position({-3, 4, 0});
    // The picture is one unit wide, so it now covers x from -4 to -2 and y from 3 to 5; the two
    // background samples lie 0.2 outside those edges.
    pic.transform().set_local_scale({2, 2, 1});
    pic.add_component<SpriteRenderer>().set_sprite_path("Pics/Quadrants");
    GameObject& line_object = scene->create_object("Line");
    auto& line = line_object.add_component<LineRenderer>();
    line.width = 0.5f;
    line.materialName = "Rope";
    // The renderer holds just the name; changing the library's material is enough to reach it.
    Material::named("Rope")->color = {1, 1, 0, 1};
    line.color = {0, 1, 1, 1};  // yellow material times cyan: green
    // One leg runs along y = -2, the other down x = 0, and they meet at (0, -2).
    const std::vector<Vec3> bent{{-4, -2, 0}, {0, -2, 0}, {0, -6, 0}};
    line.SetPositions(bent);
    GameObject& label = scene->create_object("Label");
    label.transform().set_position({2, 3, 0});
    auto& text = label.add_component<Text>();
    text.text = "HHHH";
    text.fontSize = 1;
    text.alignment = TextAlignment::Left;

    auto shot = frame();
    ASSERT_TRUE(shot->valid());
    EXPECT_EQ(shot->width(), 540);
    EXPECT_EQ(shot->height(), 960);

    // 2 x 2 units centred on (-3, 4): quadrants half a unit from the centre.
    EXPECT_COLOR(at_world(*shot, -3.5f, 4.5f), red_c);
    EXPECT_COLOR(at_world(*shot, -2.5f, 4.5f), green_c);
    EXPECT_COLOR(at_world(*shot, -3.5f, 3.5f), blue_c);
    EXPECT_COLOR(at_world(*shot, -2.5f, 3.5f), white_c);
    EXPECT_COLOR(at_world(*shot, -4.2f, 4.5f), background);
    EXPECT_COLOR(at_world(*shot, -3.5f, 5.2f), background);

    // Both legs of the line, the round join, and nothing beyond its half width.
    EXPECT_COLOR(at_world(*shot, -2, -2), green_c);
    EXPECT_COLOR(at_world(*shot, 0, -4), green_c);
    EXPECT_COLOR(at_world(*shot, 0, -2), green_c);
    // Right of the horizontal leg's end and above the vertical leg's start, so neither covers it.
    // It is about 0.21 from the corner, within the half width of 0.25, so the round join must have
    // filled it.
    EXPECT_COLOR(at_world(*shot, 0.15f, -1.85f), green_c);
    // 0.4 from the centre line, beyond the half width of 0.25.
    EXPECT_COLOR(at_world(*shot, -2, -1.6f), background);
    EXPECT_COLOR(at_world(*shot, 0.4f, -4), background);
    EXPECT_COLOR(at_world(*shot, -2, -4), background);

    // Left-aligned text starts at its position and is about one unit high.
    const float x = float(px(2)), y = float(py(3));
    // The rectangle is 50 pixels high, centred on the label's position; at 60 pixels per unit the
    // text is about 60 high.
    EXPECT_GT(shot->bright({x, y - 25, 150, 50}), 400);
    EXPECT_EQ(shot->bright({x - 60, y - 30, 55, 60}), 0);
    // This rectangle runs past the right screen edge at 540; pixels out there read as black with
    // zero alpha and are not counted.
    EXPECT_EQ(shot->bright({x, y + 40, 200, 40}), 0);
}

TEST_F(WorldFrame, TextAlignmentPlacesTheTextAroundItsPosition) {
    struct Case {
        TextAlignment alignment;
        bool left_of_position, right_of_position;
    };
    for (const Case c :
         {Case{TextAlignment::Left, false, true}, Case{TextAlignment::Center, true, true},
          Case{TextAlignment::Right, true, false}}) {
        GameObject& o = scene->create_object("Label");
        auto& t = o.add_component<Text>();
        t.text = "HHHH";
        t.fontSize = 1;
        t.alignment = c.alignment;
        auto shot = frame();
        const float x = float(px(0)), y = float(py(0));
        // Two strips, 55 pixels wide, start 5 pixels to either side of the position. Centred text
        // must show in both, the other alignments in one. The comparison with 50 gives the bool
        // that the case expects.
        EXPECT_EQ(shot->bright({x - 60, y - 25, 55, 50}) > 50, c.left_of_position)
            << int(c.alignment);
        EXPECT_EQ(shot->bright({x + 5, y - 25, 55, 50}) > 50, c.right_of_position)
            << int(c.alignment);
        // Hides this label so that the next case's frame shows its own text alone.
        o.set_active(false);
    }
}

TEST_F(WorldFrame, TextUnderACanvasIsLeftToTheCanvasPass) {
    GameObject& hud = scene->create_object("Hud");
    hud.add_component<Canvas>();
    // The label is a grandchild of the canvas object, so the search for a canvas has to go beyond
    // the direct parent.
    GameObject& label = hud.create_child("Panel").create_child("Label");
    auto& t = label.add_component<Text>();
    t.text = "HHHH";
    t.fontSize = 1;
    auto shot = frame();
    // The whole screen is counted: the world pass must skip this text, and no overlay pass is set
    // here to draw it.
    EXPECT_EQ(shot->bright({0, 0, 540, 960}), 0);

    // Without a canvas above it, the same component becomes world text in the next frame.
    label.set_parent(nullptr);
    shot = frame();
    EXPECT_GT(shot->bright({150, 450, 240, 60}), 400);
}

TEST_F(WorldFrame, FlipsMirrorTheSpriteAndTheTintMultipliesColourAndMaterial) {
    dir.write("Quadrants.svg", quadrants_svg);
    auto& flipped = sprite_at("Flipped", {-2, 0}, "Quadrants");
    flipped.transform().set_local_scale({2, 2, 1});
    flipped.flipX = true;
    flipped.flipY = true;
    auto& tinted = sprite_at("Tinted", {2, 0}, "builtin:Square");
    tinted.color = {1, 0.5f, 1, 1};
    tinted.materialName = "Tint";
    Material::named("Tint")->color = {0, 1, 1, 1};

    auto shot = frame();
    // Both flips: a half turn, white top-left and red bottom-right.
    EXPECT_COLOR(at_world(*shot, -2.5f, 0.5f), white_c);
    EXPECT_COLOR(at_world(*shot, -1.5f, 0.5f), blue_c);
    EXPECT_COLOR(at_world(*shot, -2.5f, -0.5f), green_c);
    EXPECT_COLOR(at_world(*shot, -1.5f, -0.5f), red_c);
    // White times the tint {1, 0.5, 1} times the material {0, 1, 1} gives {0, 0.5, 1}.
    EXPECT_COLOR(at_world(*shot, 2, 0), (Color{0, 0.5f, 1, 1}));

    // With flipX alone left and right swap: green moves to the top left, blue to the bottom right.
    flipped.flipY = false;
    shot = frame();
    EXPECT_COLOR(at_world(*shot, -2.5f, 0.5f), green_c);
    EXPECT_COLOR(at_world(*shot, -1.5f, -0.5f), blue_c);
}

TEST_F(WorldFrame, ScaleAndRotationComeFromTheWorldTransform) {
    GameObject& parent = scene->create_object("Parent");
    parent.transform().set_position({1, 1, 0});
    // The parent's scale acts along its own x axis before its turn, so it lengthens the bar: 2 x 2
    // = 4 units. Applied after the turn it would give a bar 1 wide and 2 high, and the samples
    // near the ends would miss.
    parent.transform().set_local_scale({2, 1, 1});
    parent.transform().set_local_rotation(Quat::from_z_degrees(90));
    GameObject& child = parent.create_child("Bar");
    auto& bar = child.add_component<SpriteRenderer>();
    bar.set_sprite_path("builtin:Square");
    child.transform().set_local_scale({2, 0.5f, 1});  // 4 x 0.5 units before the turn

    auto shot = frame();
    // Turned a quarter: 0.5 wide and 4 high around (1, 1).
    EXPECT_COLOR(at_world(*shot, 1, 2.8f), white_c);
    EXPECT_COLOR(at_world(*shot, 1, -0.8f), white_c);
    // Covered if the turn were ignored, as the bar would then reach from x = -1 to 3.
    EXPECT_COLOR(at_world(*shot, 2, 1), background);
    EXPECT_COLOR(at_world(*shot, 1, 3.3f), background);
}

TEST_F(WorldFrame, ASharedMaterialOutlinesAndTintsEveryRendererNamingIt) {
    auto& a = sprite_at("A", {-2, 0}, "builtin:Square");
    auto& b = sprite_at("B", {2, 0}, "builtin:Circle");
    a.materialName = b.materialName = "Glow";
    MaterialRef glow = Material::named("Glow");
    // The outline is switched by property name, while its colour and thickness are plain fields.
    // At 60 pixels per unit, 0.25 makes 15 pixels.
    glow->SetInt("_OutlineEnabled", 1);
    glow->outline_color = magenta_c;
    glow->outline_thickness = 0.25f;

    auto shot = frame();
    EXPECT_EQ(a.material(), b.material());
    // 15 px of outline around each silhouette; inside stays white.
    EXPECT_COLOR(at_world(*shot, -2, 0.62f), magenta_c);
    EXPECT_COLOR(at_world(*shot, -2.62f, 0), magenta_c);
    EXPECT_COLOR(at_world(*shot, 2, 0.62f), magenta_c);
    EXPECT_COLOR(at_world(*shot, 2.62f, 0), magenta_c);
    EXPECT_COLOR(at_world(*shot, -2, 0), white_c);
    EXPECT_COLOR(at_world(*shot, -2, 0.9f), background);
    // The circle's outline follows its shape: its corner region stays clear.
    EXPECT_COLOR(at_world(*shot, 2.55f, 0.55f), background);

    // Both sprites change through this one reference; the renderers themselves are not touched.
    glow->SetInt("_OutlineEnabled", 0);
    glow->color = red_c;
    shot = frame();
    EXPECT_COLOR(at_world(*shot, -2, 0.62f), background);
    EXPECT_COLOR(at_world(*shot, 2, 0.62f), background);
    EXPECT_COLOR(at_world(*shot, -2, 0), red_c);
    EXPECT_COLOR(at_world(*shot, 2, 0), red_c);
}

TEST_F(WorldFrame, LowerSortingOrdersDrawFirstAndEqualOrdersKeepHierarchyOrder) {
    auto& red = sprite_at("Red", {0, 0}, "builtin:Square");
    red.color = red_c;
    red.sortingOrder = 1;
    // Created after red but left at order 0, so the sorting order has to win over the hierarchy
    // for red to come out on top.
    auto& blue = sprite_at("Blue", {0.5f, 0}, "builtin:Square");
    blue.color = blue_c;
    GameObject& holder = scene->create_object("Holder");
    auto& green = holder.create_child("Green").add_component<SpriteRenderer>();
    green.set_sprite_path("builtin:Square");
    green.color = green_c;
    green.transform().set_position({0, 0.5f, 0});
    // The line sits on the holder itself, which comes after red among the root objects.
    auto& white_line = holder.add_component<LineRenderer>();
    const std::vector<Vec3> across{{-1, 0.25f, 0}, {1, 0.25f, 0}};
    white_line.SetPositions(across);
    white_line.width = 0.1f;
    white_line.sortingOrder = 1;

    auto shot = frame();
    // Red (1) over blue (0) where they overlap; green (0, later) over blue.
    EXPECT_COLOR(at_world(*shot, 0.3f, -0.3f), red_c);
    EXPECT_COLOR(at_world(*shot, 0.7f, -0.3f), blue_c);
    EXPECT_COLOR(at_world(*shot, 0.3f, 0.7f), green_c);
    // Here red overlaps green, which comes later in the hierarchy but has the lower order.
    EXPECT_COLOR(at_world(*shot, -0.3f, 0.1f), red_c);
    // The line shares order 1 with red but comes later in the hierarchy.
    EXPECT_COLOR(at_world(*shot, 0.3f, 0.25f), white_c);

    // Moves the line below red; its later place in the hierarchy no longer helps.
    white_line.sortingOrder = 0;
    shot = frame();
    EXPECT_COLOR(at_world(*shot, 0.3f, 0.25f), red_c);
}

TEST_F(WorldFrame, HiddenAndDisabledRenderersAreNotDrawn) {
    auto& shown = sprite_at("Shown", {-2, 0}, "builtin:Square");
    auto& disabled = sprite_at("Disabled", {0, 0}, "builtin:Square");
    // Switches off the component and leaves its object active.
    disabled.set_enabled(false);
    GameObject& hidden_parent = scene->create_object("Hidden");
    auto& hidden = hidden_parent.create_child("Child").add_component<SpriteRenderer>();
    hidden.set_sprite_path("builtin:Square");
    hidden.transform().set_position({2, 0, 0});
    // The child is not switched off itself; its inactive parent is what hides it.
    hidden_parent.set_active(false);

    auto shot = frame();
    // Shows that the frame did draw sprites, so the two background samples mean something.
    EXPECT_COLOR(at_world(*shot, -2, 0), white_c);
    EXPECT_COLOR(at_world(*shot, 0, 0), background);
    EXPECT_COLOR(at_world(*shot, 2, 0), background);
    EXPECT_TRUE(shown.is_active_and_enabled());
}

TEST_F(WorldFrame, TheCameraChoosesTheViewAndTheBackground) {
    sprite_at("At3", {3, 2}, "builtin:Square");
    camera->transform().set_position({3, 2, -10});
    // 960 pixels over 2 x 4 units gives the 120. The unit square then reaches 60 pixels from the
    // centre: 55 is inside, 65 outside.
    camera->orthographicSize = 4;  // 120 pixels per unit
    camera->backgroundColor = {0.5f, 0, 0, 1};
    auto shot = frame();
    // The middle of the screen is where the camera looks, so the sprite at (3, 2) lands there.
    EXPECT_COLOR(shot->at(270, 480), white_c);
    EXPECT_COLOR(shot->at(270 + 55, 480), white_c);
    EXPECT_COLOR(shot->at(270 + 65, 480), (Color{0.5f, 0, 0, 1}));
}

TEST_F(WorldFrame, SvgsStayTheirWorldSizeWhenZoomedIn) {
    dir.write("Quadrants.svg", quadrants_svg);
    sprite_at("Pic", {0, 0}, "Quadrants");
    camera->orthographicSize = 1.5f;  // 320 pixels per unit: rasterised at 4 times
    auto shot = frame();
    // At 320 pixels per unit the picture reaches 160 from the centre, so 150 is inside and 170
    // outside. A four-times raster drawn at its own 400 pixels would reach 200 and cover both.
    EXPECT_COLOR(shot->at(270 - 150, 480 + 150), red_c);
    EXPECT_COLOR(shot->at(270 + 150, 480 - 150), white_c);
    EXPECT_COLOR(shot->at(270 - 170, 480), background);
    EXPECT_COLOR(shot->at(270, 480 + 170), background);
}

TEST_F(WorldFrame, WithoutAMainCameraTheFrameIsBlackButTheOverlayStillDraws) {
    sprite_at("Pic", {0, 0}, "builtin:Square");
    // The camera component stays in place and enabled; losing the tag is enough for it not to be
    // used.
    camera->game_object().set_tag("Untagged");
    set_overlay_pass(rt, [](OverlayPainter& p) {
        // Without an image the rectangle is filled with the given colour.
        p.draw_image(nullptr, {10, 10, 20, 20}, 0, {0, 1, 0, 1});
    });
    auto shot = frame();
    // Black, not the background colour that the untagged camera still holds.
    EXPECT_COLOR(shot->at(270, 480), (Color{0, 0, 0, 1}));
    EXPECT_COLOR(shot->at(20, 20), green_c);
}

TEST_F(WorldFrame, TheOverlayDrawsOverTheWorldInScreenPixels) {
    sprite_at("Pic", {0, 0}, "builtin:Square");
    dir.write("Quadrants.svg", quadrants_svg);
    SpriteRef quadrants = Resources::LoadSprite("Quadrants");
    ASSERT_TRUE(quadrants);
    Vec2 seen_size;
    std::vector<std::string> order;
    // The pass runs inside frame() and writes through captured references, so these locals must
    // outlive that call.
    set_overlay_pass(rt, [&](OverlayPainter& p) {
        seen_size = p.screen_size();
        // Over the world sprite's middle.
        p.draw_image(nullptr, {260, 470, 20, 20}, 0, blue_c);
        // The left half of the picture, kept at its place: red and blue columns only.
        p.draw_image(quadrants.get(), {100, 700, 100, 100}, 0, white_c, 0.5f);
        // A 200 x 20 bar turned a quarter about its centre (100, 200): now 20 wide, 200 high.
        p.draw_image(nullptr, {0, 190, 200, 20}, 90, magenta_c);
        // With right alignment the text ends at x = 400, so the count left of it is high and the
        // strip from 402 on is empty.
        p.draw_text("HHH", {400, 100}, 40, white_c, TextAlignment::Right);
    });
    auto shot = frame();
    EXPECT_EQ(seen_size, (Vec2{540, 960}));
    EXPECT_COLOR(shot->at(270, 480), blue_c);
    EXPECT_COLOR(shot->at(262, 472), blue_c);
    // Outside the blue square but within the world sprite, which spans 240 to 300: the overlay
    // covers just its own area.
    EXPECT_COLOR(shot->at(285, 485), white_c);
    EXPECT_COLOR(shot->at(125, 775), red_c);
    EXPECT_COLOR(shot->at(125, 725), blue_c);
    // Green would show here if the right half of the picture had been drawn.
    EXPECT_COLOR(shot->at(175, 775), background);
    EXPECT_COLOR(shot->at(100, 290), magenta_c);
    EXPECT_COLOR(shot->at(100, 110), magenta_c);
    // Covered by the bar before its turn, and clear after it.
    EXPECT_COLOR(shot->at(20, 200), background);
    EXPECT_GT(shot->bright({330, 85, 70, 30}), 100);
    EXPECT_EQ(shot->bright({402, 80, 60, 40}), 0);
}

TEST_F(WorldFrame, AFailingOverlayPassIsLoggedAndTheFrameStillShows) {
    sprite_at("Pic", {0, 0}, "builtin:Square");
    set_overlay_pass(rt, [](OverlayPainter&) { throw std::runtime_error("broken canvas"); });
    log::begin_capture();
    // The exception must be caught within the frame; if it escaped, the test would fail here and
    // the capture would stay open.
    auto shot = frame();
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("broken canvas"), std::string::npos) << logged;
    EXPECT_COLOR(shot->at(270, 480), white_c);
}

TEST_F(WorldFrame, UnderAnOffscreenDisplayTheScreenIsTheOutputSize) {
    // A size unlike the output's, so the values below can come only from the frame that follows.
    Screen::set_size(100, 100);
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

}  // namespace
