#pragma once
// Draws the game into a window or a memory surface through SDL's 2D renderer.
//
// Coordinates: world units through an orthographic view (set_view), or "screen" pixels of the
// game viewport, the largest 9:16 area centred in the output, with the origin bottom-left and
// y up. Angles are counter-clockwise degrees as seen with y up.
#include "engine/math/vec.hpp"
#include "render/game_viewport.hpp"
#include "render/polyline_mesh.hpp"
#include "render/text_cache.hpp"
#include "render/texture.hpp"

#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;

namespace engine::render {

inline constexpr int default_window_width = 540;
inline constexpr int default_window_height = 960;

class Renderer {
  public:
    /// A resizable window. Uses SDL's software renderer unless `accelerated` (which loads the
    /// GPU driver stack and costs far more memory). Null with one line in `error` on failure,
    /// e.g. when there is no display.
    static std::unique_ptr<Renderer> create_window(int width, int height, const std::string& title,
                                                   std::string* error, bool accelerated = false);
    /// Draws into memory with the software renderer; needs no display and no SDL video.
    static std::unique_ptr<Renderer> create_offscreen(int width, int height, std::string* error);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- output and layout
    bool has_window() const { return window_ != nullptr; }
    /// Game viewport in output pixels (origin top-left, y down, as SDL counts).
    Rect viewport() const { return viewport_; }
    Vec2 viewport_size() const { return {viewport_.w, viewport_.h}; }
    /// Output size in pixels (the window's drawable area, or the memory surface).
    Vec2 output_size() const { return {float(output_width_), float(output_height_)}; }
    /// A window position as SDL events give it (pixel index, y down) to screen coordinates
    /// (the centre of that pixel). Positions outside the viewport map outside [0, size).
    Vec2 window_to_screen(int window_x, int window_y) const;
    /// A continuous window position (e.g. a touch scaled by the window size) to screen.
    Vec2 window_position_to_screen(Vec2 window_position) const;
    /// Window size in window coordinates (what SDL events use); the output size offscreen.
    Vec2 window_size() const;
    /// Re-reads the output size after the window changed; begin_frame() also does it.
    void handle_resize();
    void toggle_fullscreen();
    bool is_fullscreen() const;

    // --- view
    void set_view(Vec2 camera_center, float ortho_size);
    const ViewTransform& view() const { return view_; }
    Vec2 world_to_screen(Vec2 world) const { return view_.world_to_screen(world); }
    Vec2 screen_to_world(Vec2 screen) const { return view_.screen_to_world(screen); }

    // --- drawing, between begin_frame() and present()
    /// Letterbox bars black, the game viewport `clear`.
    void begin_frame(Color clear);
    void draw_sprite(const Texture& texture, Vec2 center, Vec2 size_world, float angle_deg,
                     bool flip_x, bool flip_y, Color tint);
    /// The sprite with an outline of `thickness_world` around its opaque pixels.
    void draw_sprite_outline(const Texture& texture, Vec2 center, Vec2 size_world, float angle_deg,
                             bool flip_x, bool flip_y, Color tint, Color outline,
                             float thickness_world);
    void draw_box(Vec2 center, Vec2 size_world, float angle_deg, Color color);
    void draw_polyline(std::span<const Vec2> points, float width_world, Color color, LineJoin join,
                       LineCap cap = LineCap::round);
    /// Text centred vertically on `position`; `height_world` is the font size in world units.
    void draw_text(std::string_view utf8, Vec2 position_world, float height_world, Color color,
                   TextAlign align);
    /// Text centred vertically on `position_screen`, font size in pixels.
    void draw_text_screen(std::string_view utf8, Vec2 position_screen, float size_px, Color color,
                          TextAlign align);
    /// `dst` is in screen pixels: x, y its bottom-left corner.
    void draw_image_screen(const Texture& texture, Rect dst, Color tint);
    void draw_rect_screen(Rect dst, Color color);
    /// `texture` over `dst` turned by `angle_deg` about the centre of `dst`, keeping only the
    /// left `fill` (0..1) part of the width: the picture is cropped, not squeezed.
    void draw_image_screen(const Texture& texture, Rect dst, float angle_deg, Color tint,
                           float fill);
    /// A solid rectangle turned by `angle_deg` about its centre.
    void draw_rect_screen(Rect dst, float angle_deg, Color color);
    void present();

    // --- reading back (what was drawn so far, or the last frame with a software renderer;
    // accelerated renderers keep nothing after present())
    /// The whole output, letterbox included.
    bool save_png(const std::string& path, std::string* error);
    /// One pixel of the viewport, y up; transparent black outside it.
    Color read_pixel(int x, int y);
    /// Whether the output still holds the frame after present() (software renderers do).
    bool keeps_last_frame() const;

    /// The text cache, opened at first use; null (with one error line) without a font.
    TextCache* text_cache();

    // --- for textures made on this renderer
    SDL_Renderer* sdl_renderer() const { return renderer_; }
    SDL_Window* sdl_window() const { return window_; }
    std::weak_ptr<const void> lifetime() const { return alive_; }

  private:
    Renderer() = default;
    void apply_viewport();
    /// Viewport-relative SDL position (y down) of a screen position (y up).
    Vec2 to_sdl(Vec2 screen) const { return {screen.x, viewport_.h - screen.y}; }
    void draw_triangles(std::span<const Vec2> sdl_positions, std::span<const int> indices,
                        Color color);
    void draw_text_at_pixels(std::string_view utf8, Vec2 screen, int size_px, Color color,
                             TextAlign align);
    void copy_rotated(SDL_Texture* texture, Vec2 center_screen, Vec2 size_px, float angle_deg,
                      bool flip_x, bool flip_y, const char* what, const SDL_Rect* source = nullptr);
    /// Logs an SDL failure once per kind, so a broken draw call does not flood the log.
    void report_failure(const char* what);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    bool video_started_ = false;
    std::shared_ptr<const void> alive_;
    int output_width_ = 0, output_height_ = 0;
    Rect viewport_;
    ViewTransform view_;
    std::unique_ptr<TextCache> text_;
    bool text_failed_ = false;
    std::set<std::string> reported_;
    PolylineMesh mesh_;
    std::vector<Vec2> scratch_points_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine::render
