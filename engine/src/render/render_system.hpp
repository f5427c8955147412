#pragma once
// The display's run-wide state, kept as a Runtime service: the renderer and its textures,
// the window's event pump, the overlay pass, and the reused lists of the draw pass.
#include "backends/sdl/sdl_events.hpp"
#include "engine/render/display.hpp"
#include "engine/render/overlay.hpp"
#include "render/renderer.hpp"
#include "render/texture_cache.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Component;
class GameObject;
class Scene;
}  // namespace engine

namespace engine::render {

class RenderSystem {
  public:
    /// The runtime's render system, made on first use.
    static RenderSystem& of(Runtime& rt);

    bool installed = false;
    DisplayOptions options;
    std::unique_ptr<Renderer> renderer;  // none in a headless run without off-screen drawing
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<sdl::EventPump> events;  // windows only
    OverlayPass overlay;
    std::vector<OverlayPass> later_overlays;  // drawn over `overlay`, in the order added
    std::uint64_t frames_drawn = 0;
    bool drawing = true;  // off: the render phase only keeps Screen sized

    /// Window events of this frame into Input; closing asks the loop to quit.
    void input_phase(Runtime& rt);
    /// Draws and shows a frame (or only keeps Screen sized without a renderer or while not
    /// drawing).
    void render_phase(Runtime& rt);
    /// Draws the world and the overlay into the output without showing it.
    void draw_frame(Runtime& rt);
    /// Screen follows the game viewport of a window, or the options of a headless run.
    void update_screen_size() const;

  private:
    enum class Kind : std::uint8_t { sprite, line, text };
    struct DrawItem {
        int order;
        std::uint32_t sequence;  // hierarchy order, so equal orders keep it
        Kind kind;
        Component* component;
    };

    void collect(GameObject& object);
    void draw(const DrawItem& item);
    void follow_output_size();

    std::vector<DrawItem> items_;
    std::vector<Vec2> line_points_;
    Vec2 rasterised_for_;  // the viewport size the pictures were last rasterised for
};

}  // namespace engine::render
