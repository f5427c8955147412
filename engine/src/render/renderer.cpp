/*
 * Turns positions in world units or screen pixels into SDL draw calls on one output, a window or a
 * memory surface. Both factories build the object step by step and finish with handle_resize(),
 * which derives the viewport that later conversions rely on. World positions pass through view_
 * into y-up screen pixels, then through to_sdl() into SDL's y-down ones. Sprites and cropped
 * pictures end in copy_rotated(), while boxes, lines and turned rectangles end in
 * draw_triangles(). The viewport, clip, draw colour and blend mode are state of the SDL renderer
 * shared by these methods, so the ones that lift the viewport put it back.
 */
#include "render/renderer.hpp"

#include "backends/sdl/sdl_subsystems.hpp"
#include "engine/core/log.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

namespace engine::render {
namespace {

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 127.5 and then 128. The negated test also sends
// NaN to 0, which keeps it away from lround.
Uint8 to_byte(float c) {
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    return static_cast<Uint8>(std::lround(c * 255));
}

SDL_Color to_sdl_color(Color c) {
    return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

// Unpacks 0xAARRGGBB, the layout of SDL_PIXELFORMAT_ARGB8888 that read_pixel() asks for:
// 0x80FF0000 becomes red 1, green 0, blue 0, alpha 128/255.
Color from_argb(Uint32 p) {
    return {float((p >> 16) & 0xFF) / 255, float((p >> 8) & 0xFF) / 255, float(p & 0xFF) / 255,
            float(p >> 24) / 255};
}

// Fractions are cut off, not rounded: a width of 540.9 becomes 540.
SDL_Rect to_int_rect(Rect r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
            static_cast<int>(r.h)};
}

const char* no_display_message =
    "no display found (DISPLAY is not set): run under xvfb-run (xvfb-run -a grabline ...) or "
    "add --headless";

// A variable that is set but empty counts as missing, and either of the two is enough. Other
// platforms report false, so there SDL itself decides whether a window can open.
bool display_variables_missing() {
#if defined(__linux__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!x11 || !*x11) && (!wayland || !*wayland);
#else
    return false;
#endif
}

/// The video driver the user asked for through SDL_VIDEODRIVER, or empty.
std::string requested_video_driver() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return d ? d : "";
}

/// SDL quietly falls back to drivers that show nothing when no display answers.
bool is_invisible_driver(const char* driver) {
    return driver &&
           (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

// Counter-clockwise for y-up vectors: (1, 0) turned by 90 degrees becomes (0, 1). Callers
// therefore turn their corners before to_sdl() flips y.
Vec2 rotate(Vec2 v, float angle_deg) {
    const float a = angle_deg * std::numbers::pi_v<float> / 180;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The colour and alpha factors stay on the texture after the draw, so each draw sets its own
// before copying.
bool tint_texture(SDL_Texture* t, Color tint) {
    const SDL_Color c = to_sdl_color(tint);
    return SDL_SetTextureColorMod(t, c.r, c.g, c.b) == 0 && SDL_SetTextureAlphaMod(t, c.a) == 0;
}

/// Tints `texture` and picks its blending: an opaque picture drawn fully opaque is copied, which
/// the software renderer does far faster than blending it.
bool tint_texture(const Texture& texture, Color tint) {
    // The choice is made on the rounded byte, so an alpha of 0.999 (254.7, rounded to 255) still
    // counts as fully opaque. Both outcomes set the blend mode, because the texture keeps the one
    // from its previous draw.
    const SDL_Color c = to_sdl_color(tint);
    const bool copy = texture.opaque() && c.a == 255;
    return tint_texture(texture.sdl_texture(), tint) &&
           SDL_SetTextureBlendMode(texture.sdl_texture(),
                                   copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND) == 0;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create_window(int width, int height, const std::string& title,
                                                  std::string* error, bool accelerated) {
    // The message is built before the half-made renderer in `r` is destroyed on return, so SDL
    // calls made during the cleanup cannot change the reported text.
    auto fail = [&](const std::string& why) -> std::unique_ptr<Renderer> {
        if (error) *error = why;
        return nullptr;
    };
    // Each side falls back on its own: 0 x 800 opens as 540 x 800.
    if (width <= 0) width = default_window_width;
    if (height <= 0) height = default_window_height;

    if (accelerated) {
        // Hints hold for the whole process, so those left by an earlier software window have to be
        // undone here. In both branches this comes before SDL_CreateRenderer, which reads the
        // driver hint.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    } else {
        // The GPU stack (Mesa under Xvfb) costs ~100 MB resident; software stays near 20 MB.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }

    // Without a display SDL would try Wayland (which complains on stderr) and then fall back
    // to an invisible window; a driver named in SDL_VIDEODRIVER is taken as meant.
    const std::string requested = requested_video_driver();
    // Tested before SDL starts, so a machine without a display gets the helpful message at once.
    if (requested.empty() && display_variables_missing()) return fail(no_display_message);
    if (init_sdl_subsystem(SDL_INIT_VIDEO) != 0) {
        // With the variables missing, this point is reached only when SDL_VIDEODRIVER named a
        // driver, since the check above has returned otherwise.
        if (display_variables_missing()) return fail(no_display_message);
        return fail(std::string("cannot open a window: ") + SDL_GetError());
    }
    // From here on each early return destroys `r`, and the destructor releases just what was set
    // up. video_started_ is set only after a successful start, so the quit in the destructor
    // matches it.
    std::unique_ptr<Renderer> r(new Renderer());
    r->video_started_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // An invisible driver is refused only as a fallback: "dummy" passes when SDL_VIDEODRIVER says
    // "dummy". The null check in is_invisible_driver() runs first, so the string comparison does
    // not see a null driver.
    if (is_invisible_driver(driver) && requested != driver) {
        const char* x11 = std::getenv("DISPLAY");
        const std::string which = x11 && *x11
                                      ? std::string("cannot reach the display \"") + x11 + "\""
                                      : std::string("no display found");
        return fail(which + " (SDL could only use its " + driver +
                    " video driver): run under xvfb-run, or pass --headless");
    }
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    // Without the accelerated flag, the hint set above is what selects the software driver.
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, accelerated ? SDL_RENDERER_ACCELERATED : 0);
    if (!r->renderer_)
        return fail(std::string("cannot create a renderer for the window: ") + SDL_GetError());

    SDL_RendererInfo info{};
    // A failed query costs only the log line; the window is used all the same.
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0)
        log::info("window {}x{} with the {} renderer", width, height, info.name);
    // The number is irrelevant. Holders of lifetime() only test whether this object still exists.
    r->alive_ = std::make_shared<int>(0);
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    // The stored output size starts at 0 x 0, so this first call sees a change and sets up the
    // viewport, the view size and the clip.
    r->handle_resize();
    return r;
}

std::unique_ptr<Renderer> Renderer::create_offscreen(int width, int height, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Renderer> {
        if (error) *error = why;
        return nullptr;
    };
    // Unlike create_window(), a size that is not positive is an error here and gets no default.
    if (width <= 0 || height <= 0)
        return fail("cannot draw off-screen into " + std::to_string(width) + "x" +
                    std::to_string(height) + " pixels");
    std::unique_ptr<Renderer> r(new Renderer());
    // No alpha channel, like a window: read-back pixels are what a screen would show.
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!r->surface_)
        return fail(std::string("cannot allocate an off-screen surface: ") + SDL_GetError());
    // The software renderer draws straight into surface_ without owning it, so the surface has to
    // outlive the renderer; the destructor keeps that order.
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_)
        return fail(std::string("cannot create a software renderer: ") + SDL_GetError());
    r->alive_ = std::make_shared<int>(0);
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->handle_resize();
    return r;
}

// Also runs for objects a factory gave up on halfway, hence the null checks. The text cache goes
// first, while the renderer it was made on is still alive. The token goes before
// SDL_DestroyRenderer, which frees the renderer's textures itself.
Renderer::~Renderer() {
    text_.reset();
    alive_.reset();  // textures still held elsewhere now know not to touch SDL
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (video_started_) quit_sdl_subsystem(SDL_INIT_VIDEO);
}

void Renderer::report_failure(const char* what) {
    // insert() reports true only the first time a given text is added, so `what` is the key that
    // decides which failures count as the same. Call this right after the failing SDL call, as
    // SDL_GetError() holds the latest message.
    if (reported_.insert(what).second) log::error("{} failed: {}", what, SDL_GetError());
}

// --- output and layout

void Renderer::handle_resize() {
    // On failure the previous layout stays in force.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        report_failure("reading the output size");
        return;
    }
    // begin_frame() comes through here each frame, so an unchanged size must cost little more than
    // the query.
    if (w == output_width_ && h == output_height_) return;
    output_width_ = w;
    output_height_ = h;
    // An output of 1080 x 960 gets a viewport of 540 x 960 starting at x 270. view_ has to learn
    // the new size along with it, or world positions would still map to the old one.
    viewport_ = fit_game_viewport(w, h);
    view_.viewport_size = viewport_size();
    apply_viewport();
}

void Renderer::apply_viewport() {
    const SDL_Rect vp = to_int_rect(viewport_);
    const SDL_Rect clip{0, 0, vp.w, vp.h};  // relative to the viewport
    if (SDL_RenderSetViewport(renderer_, &vp) != 0 || SDL_RenderSetClipRect(renderer_, &clip) != 0)
        report_failure("setting the viewport");
}

Vec2 Renderer::window_size() const {
    // Off-screen both sizes agree, so window_position_to_screen() scales by 1.
    if (!window_) return output_size();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

Vec2 Renderer::window_position_to_screen(Vec2 window_position) const {
    const Vec2 win = window_size();
    // Window coordinates differ from output pixels on high-density displays.
    const float sx = win.x > 0 ? float(output_width_) / win.x : 1;
    // On a display with two output pixels per window unit, a 540 wide window has 1080 pixels, so x
    // 10.5 becomes output pixel position 21. A window size of zero falls back to a scale of 1 and
    // avoids the division.
    const float sy = win.y > 0 ? float(output_height_) / win.y : 1;
    return output_to_screen(viewport_, {window_position.x * sx, window_position.y * sy});
}

Vec2 Renderer::window_to_screen(int window_x, int window_y) const {
    return window_position_to_screen({float(window_x) + 0.5f, float(window_y) + 0.5f});
}

bool Renderer::is_fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers the mode set by toggle_fullscreen().
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Renderer::toggle_fullscreen() {
    if (!window_) return;
    const Uint32 mode = is_fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, mode) != 0)
        log::error("cannot {} full screen: {}", mode ? "enter" : "leave", SDL_GetError());
    // Lays out for the new size at once instead of waiting for the next begin_frame(). If the
    // switch failed and the size is unchanged, it does nothing.
    handle_resize();
}

// --- view

void Renderer::set_view(Vec2 camera_center, float ortho_size) {
    // The negated comparison catches NaN as well as zero and negative heights. A rejected view
    // leaves the previous one in place, and the log line appears once per renderer.
    if (!(ortho_size > 0) || !std::isfinite(ortho_size) || !std::isfinite(camera_center.x) ||
        !std::isfinite(camera_center.y)) {
        if (reported_.insert("set_view").second)
            log::error("ignoring a view at ({}, {}) with half height {}", camera_center.x,
                       camera_center.y, ortho_size);
        return;
    }
    view_.center = camera_center;
    view_.ortho_size = ortho_size;
}

// --- drawing

void Renderer::begin_frame(Color clear) {
    handle_resize();
    // The viewport and clip are lifted for the black clear that colours the letterbox bars.
    // apply_viewport() then restores them, so the fill below covers only the game area and its
    // null rectangle means the whole viewport.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (SDL_RenderClear(renderer_) != 0) report_failure("clearing the frame");
    apply_viewport();
    const SDL_Color c = to_sdl_color(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);  // the clear colour replaces
    if (SDL_RenderFillRect(renderer_, nullptr) != 0) report_failure("clearing the viewport");
    // Solid rectangles and untextured triangles use this renderer-wide mode, so leaving it at NONE
    // would make translucent ones overwrite what lies beneath.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::copy_rotated(SDL_Texture* texture, Vec2 center_screen, Vec2 size_px, float angle_deg,
                            bool flip_x, bool flip_y, const char* what, const SDL_Rect* source) {
    // A negative size is a mirror image.
    if (size_px.x < 0) flip_x = !flip_x;
    // Toggling instead of setting means that a negative size together with a flip cancels out.
    if (size_px.y < 0) flip_y = !flip_y;
    const float w = std::abs(size_px.x), h = std::abs(size_px.y);
    // Empty, NaN and infinite sizes draw nothing and log nothing.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    const Vec2 c = to_sdl(center_screen);
    SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    int texture_w = 0, texture_h = 0;
    // A 64 x 64 texture asked for at 63.6 x 64.2 with its left edge at 10.3 is drawn at 10 and
    // exactly 64 x 64. A cropped source must not take this path, because dst receives the size of
    // the full texture.
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texture_w, &texture_h) == 0 &&
        (!source || (source->w == texture_w && source->h == texture_h)) &&
        std::abs(float(texture_w) - w) < 1 && std::abs(float(texture_h) - h) < 1) {
        // A raster made at this size lands on whole pixels, so it is copied without scaling.
        dst = {std::round(dst.x), std::round(dst.y), float(texture_w), float(texture_h)};
    }
    const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down screen, which is clockwise as seen: negate.
    if (SDL_RenderCopyExF(renderer_, texture, source, &dst, -double(angle_deg), nullptr,
                          static_cast<SDL_RendererFlip>(flip)) != 0)
        report_failure(what);
}

void Renderer::draw_sprite(const Texture& texture, Vec2 center, Vec2 size_world, float angle_deg,
                           bool flip_x, bool flip_y, Color tint) {
    // A failed tint is logged, but the sprite is still drawn with whatever modulation the texture
    // has.
    if (!tint_texture(texture, tint)) report_failure("tinting a sprite");
    copy_rotated(texture.sdl_texture(), world_to_screen(center),
                 size_world * view_.pixels_per_unit(), angle_deg, flip_x, flip_y,
                 "drawing a sprite");
}

void Renderer::draw_sprite_outline(const Texture& texture, Vec2 center, Vec2 size_world,
                                   float angle_deg, bool flip_x, bool flip_y, Color tint,
                                   Color outline, float thickness_world) {
    const float thickness = thickness_world * view_.pixels_per_unit();
    // An outline thinner than half a pixel is skipped before the silhouette is requested. NaN
    // fails this comparison too, while infinity passes it and is stopped by the next test, before
    // it could reach the ring count.
    SDL_Texture* silhouette = thickness >= 0.5f ? texture.silhouette() : nullptr;
    if (silhouette && std::isfinite(thickness)) {
        if (!tint_texture(silhouette, outline)) report_failure("tinting an outline");
        const Vec2 c = world_to_screen(center);
        const Vec2 size = size_world * view_.pixels_per_unit();
        // Copies of the silhouette shifted around rings of radius up to the thickness; rings
        // and copies close enough (about 3 and 2 px) that thin parts show no gaps.
        const int rings = std::max(1, static_cast<int>(std::ceil(thickness / 3)));
        // A thickness of 7 px gives ceil(7 / 3) = 3 rings with radii of about 2.33, 4.67 and 7, so
        // the outermost one lies exactly at the requested thickness.
        for (int ring = 1; ring <= rings; ++ring) {
            const float radius = thickness * float(ring) / float(rings);
            // The circumference divided by 2 px: radius 7 needs 22 copies, and radius 2.33 comes
            // to 8. The cap of 48, reached at a radius of about 15, bounds the number of draw
            // calls per ring.
            const int copies = std::clamp(
                static_cast<int>(std::ceil(2 * std::numbers::pi_v<float> * radius / 2)), 8, 48);
            for (int i = 0; i < copies; ++i) {
                const float a = 2 * std::numbers::pi_v<float> * float(i) / float(copies);
                copy_rotated(silhouette, c + Vec2{std::cos(a), std::sin(a)} * radius, size,
                             angle_deg, flip_x, flip_y, "drawing an outline");
            }
        }
    }
    // Drawn last so the picture covers the inner part of the silhouettes, and also drawn when
    // there is no outline at all.
    draw_sprite(texture, center, size_world, angle_deg, flip_x, flip_y, tint);
}

// Takes positions that to_sdl() has already converted. Each index must be below the number of
// positions, as SDL reads the vertices through them.
void Renderer::draw_triangles(std::span<const Vec2> sdl_positions, std::span<const int> indices,
                              Color color) {
    if (indices.empty()) return;
    const SDL_Color c = to_sdl_color(color);
    // The member buffer keeps its capacity between calls, so repeated shapes need no new
    // allocation.
    vertices_.resize(sdl_positions.size());
    for (size_t i = 0; i < sdl_positions.size(); ++i)
        vertices_[i] = SDL_Vertex{{sdl_positions[i].x, sdl_positions[i].y}, c, {0, 0}};
    if (SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices.data(), static_cast<int>(indices.size())) != 0)
        report_failure("drawing triangles");
}

void Renderer::draw_box(Vec2 center, Vec2 size_world, float angle_deg, Color color) {
    const Vec2 half = size_world / 2;
    const Vec2 corners[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Vec2 sdl[4];
    // Corners are turned in world units with y up and converted afterwards, which keeps the angle
    // counter-clockwise on the screen.
    for (int i = 0; i < 4; ++i)
        sdl[i] = to_sdl(world_to_screen(center + rotate(corners[i], angle_deg)));
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    draw_triangles(sdl, indices, color);
}

void Renderer::draw_polyline(std::span<const Vec2> points, float width_world, Color color,
                             LineJoin join, LineCap cap) {
    // Meshed in pixels so round parts are as smooth as the output needs.
    scratch_points_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        scratch_points_[i] = to_sdl(world_to_screen(points[i]));
    PolylineStyle style;
    style.width = width_world * view_.pixels_per_unit();
    style.join = join;
    style.cap = cap;
    // The points and the width are already in pixels, so this is a quarter of a pixel at every
    // zoom.
    style.arc_tolerance = 0.25f;
    build_polyline_mesh(scratch_points_, style, mesh_);
    draw_triangles(mesh_.positions, mesh_.indices, color);
}

TextCache* Renderer::text_cache() {
    // text_failed_ makes a failure final for this renderer: without it, each text draw would try
    // to open the cache again and log another error.
    if (!text_ && !text_failed_) {
        std::string error;
        text_ = TextCache::create(*this, &error);
        if (!text_) {
            text_failed_ = true;
            log::error("text cannot be drawn: {}", error);
        }
    }
    return text_.get();
}

void Renderer::draw_text_at_pixels(std::string_view utf8, Vec2 screen, int size_px, Color color,
                                   TextAlign align) {
    TextCache* cache = text_cache();
    // Sizes that rounded down to 0 and negative ones end here, so very small text vanishes without
    // a message.
    if (!cache || size_px < 1) return;
    auto texture = cache->render(utf8, size_px, align);
    if (!texture) return;
    const float w = float(texture->width()), h = float(texture->height());
    // screen.x is the left edge, middle or right edge of the text, depending on `align`. A texture
    // 101 px wide centred on x 200 starts at 149.5, which is rounded to 150 below.
    float left = screen.x;
    if (align == TextAlign::center) left -= w / 2;
    if (align == TextAlign::right) left -= w;
    const Vec2 c = to_sdl(screen);
    // Whole pixels: glyphs drawn 1:1 stay sharp.
    const SDL_Rect dst{static_cast<int>(std::lround(left)),
                       static_cast<int>(std::lround(c.y - h / 2)), texture->width(),
                       texture->height()};
    if (!tint_texture(texture->sdl_texture(), color)) report_failure("tinting text");
    if (SDL_RenderCopy(renderer_, texture->sdl_texture(), nullptr, &dst) != 0)
        report_failure("drawing text");
}

void Renderer::draw_text(std::string_view utf8, Vec2 position_world, float height_world,
                         Color color, TextAlign align) {
    const float px = height_world * view_.pixels_per_unit();
    // Has to precede lround, whose result is unspecified for NaN and infinity. draw_text_screen()
    // checks its size for the same reason.
    if (!std::isfinite(px)) return;
    draw_text_at_pixels(utf8, world_to_screen(position_world), static_cast<int>(std::lround(px)),
                        color, align);
}

void Renderer::draw_text_screen(std::string_view utf8, Vec2 position_screen, float size_px,
                                Color color, TextAlign align) {
    if (!std::isfinite(size_px)) return;
    draw_text_at_pixels(utf8, position_screen, static_cast<int>(std::lround(size_px)), color,
                        align);
}

void Renderer::draw_image_screen(const Texture& texture, Rect dst, Color tint) {
    // SDL wants the top-left corner with y down: in a viewport 960 high, a rectangle at y 100 with
    // height 50 has its top at 960 - 100 - 50 = 810.
    const SDL_FRect r{dst.x, viewport_.h - dst.y - dst.h, dst.w, dst.h};
    if (!tint_texture(texture, tint)) report_failure("tinting an image");
    if (SDL_RenderCopyF(renderer_, texture.sdl_texture(), nullptr, &r) != 0)
        report_failure("drawing an image");
}

void Renderer::draw_rect_screen(Rect dst, Color color) {
    const SDL_FRect r{dst.x, viewport_.h - dst.y - dst.h, dst.w, dst.h};
    const SDL_Color c = to_sdl_color(color);
    // begin_frame() and other rectangles change this colour too, so it is set for each rectangle.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (SDL_RenderFillRectF(renderer_, &r) != 0) report_failure("drawing a rectangle");
}

void Renderer::draw_image_screen(const Texture& texture, Rect dst, float angle_deg, Color tint,
                                 float fill) {
    // A fill that is not finite counts as 0 and so draws nothing.
    fill = std::clamp(std::isfinite(fill) ? fill : 0.0f, 0.0f, 1.0f);
    // Whole texture columns are kept: a fill of 0.04 on a texture 10 wide rounds to 0 columns, and
    // the draw is skipped.
    const int source_w = static_cast<int>(std::lround(float(texture.width()) * fill));
    if (source_w <= 0 || !(dst.w > 0) || !(dst.h > 0)) return;
    const SDL_Rect source{0, 0, source_w, texture.height()};
    // The kept part's centre, turned with the whole rectangle about the whole one's centre.
    const float kept_w = dst.w * fill;
    const Vec2 center{dst.x + dst.w / 2, dst.y + dst.h / 2};
    // With a width of 200 and a fill of 0.25, kept_w is 50 and the centre moves by -75, from 100
    // to 25 when dst.x is 0: the middle of the left quarter. Turning that offset as well keeps the
    // cropped part in its place within the rotated rectangle.
    const Vec2 kept_center = center + rotate({(kept_w - dst.w) / 2, 0}, angle_deg);
    if (!tint_texture(texture, tint)) report_failure("tinting an image");
    copy_rotated(texture.sdl_texture(), kept_center, {kept_w, dst.h}, angle_deg, false, false,
                 "drawing an image", &source);
}

void Renderer::draw_rect_screen(Rect dst, float angle_deg, Color color) {
    const Vec2 center{dst.x + dst.w / 2, dst.y + dst.h / 2};
    const Vec2 half{dst.w / 2, dst.h / 2};
    const Vec2 corners[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Vec2 sdl[4];
    // The same construction as draw_box(), but already in screen pixels, so the view plays no
    // part.
    for (int i = 0; i < 4; ++i) sdl[i] = to_sdl(center + rotate(corners[i], angle_deg));
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    draw_triangles(sdl, indices, color);
}

bool Renderer::keeps_last_frame() const {
    if (surface_) return true;
    SDL_RendererInfo info{};
    // A failed query counts as not keeping the frame.
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Renderer::present() {
    SDL_RenderPresent(renderer_);
}

// --- reading back

bool Renderer::save_png(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot save screenshot " + path + ": " + why;
        return false;
    };
    // The deleter frees the surface on each return path below. Its format matches the one
    // requested from SDL_RenderReadPixels, which writes directly into its rows.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
        SDL_CreateRGBSurfaceWithFormat(0, output_width_, output_height_, 32,
                                       SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!shot) return fail(SDL_GetError());
    // SDL reads relative to the viewport: take the whole output, letterbox included.
    SDL_RenderSetViewport(renderer_, nullptr);
    // The result is held until the viewport is restored, so a failed read does not leave later
    // drawing placed relative to the whole output.
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          shot->pixels, shot->pitch);
    apply_viewport();
    if (read != 0) return fail(SDL_GetError());
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) return fail(IMG_GetError());
    return true;
}

Color Renderer::read_pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= int(viewport_.w) || y >= int(viewport_.h)) return {0, 0, 0, 0};
    // With the viewport lifted, the pixel is addressed within the whole output, so the viewport's
    // offset is added. y is counted from the bottom: in a viewport 960 high that starts at 0, y 0
    // is row 959.
    const SDL_Rect pixel{int(viewport_.x) + x, int(viewport_.y + viewport_.h) - 1 - y, 1, 1};
    Uint32 value = 0;
    SDL_RenderSetViewport(renderer_, nullptr);
    // The last argument is the row length in bytes, here a single 32-bit pixel.
    const int read = SDL_RenderReadPixels(renderer_, &pixel, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    apply_viewport();
    if (read != 0) {
        report_failure("reading a pixel");
        return {0, 0, 0, 0};
    }
    return from_argb(value);
}

}  // namespace engine::render
