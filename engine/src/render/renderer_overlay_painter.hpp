/*
 * Draws pictures and text in screen coordinates through a renderer it borrows. Its own state is
 * just whether a clip is in force, which the destructor checks so that it can put the renderer
 * back to unclipped.
 */
#pragma once
// The overlay painter of the render phase: screen-space drawing straight onto the renderer.
#include "engine/render/overlay.hpp"

namespace engine::render {

class Renderer;
class TextureCache;

class RendererOverlayPainter final : public OverlayPainter {
  public:
    RendererOverlayPainter(Renderer& renderer, TextureCache& textures)
        : renderer_(renderer), textures_(textures) {}
    ~RendererOverlayPainter() override;
    RendererOverlayPainter(const RendererOverlayPainter&) = delete;
    RendererOverlayPainter& operator=(const RendererOverlayPainter&) = delete;

    Vec2 screen_size() const override;
    void draw_image(const Sprite* sprite, Rect rect, float angle_deg, Color tint,
                    float fill_amount) override;
    void draw_text(std::string_view utf8, Vec2 position, float size_px, Color color,
                   TextAlignment alignment) override;
    void set_clip(std::optional<Rect> clip) override;

  private:
    // Both are borrowed and must outlive the painter, whose destructor may still call the
    // renderer.
    Renderer& renderer_;
    TextureCache& textures_;
    bool clipped_ = false;
};

}  // namespace engine::render
