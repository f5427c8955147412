#pragma once
// A rectangle of a canvas: a sprite stretched over it, or a solid colour without one. The
// rectangle is the object's RectTransform's when it has one, otherwise `size` canvas units
// centred on the object.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class Image : public Component {
  public:
    std::string spritePath;
    Color color{1, 1, 1, 1};
    Vec2 size{100, 100};
    bool preserveAspect = false;
    /// Whether presses stop here (a panel's background shields the buttons under it).
    bool raycastTarget = true;
    /// 0..1: the part of the width drawn from the left (loading bars).
    float fillAmount = 1.0f;

    static void describe(TypeBuilder<Image>& t);

    SpriteRef sprite() const { return sprite_; }
    void set_sprite(SpriteRef s) { sprite_ = std::move(s); }
    void set_sprite_path(const std::string& path);

    /// Sizes the image to its sprite's pixel size in canvas units (the RectTransform's
    /// sizeDelta when there is one, `size` otherwise); nothing without a sprite.
    void set_native_size();
    /// Its rectangle in its own units relative to its object's origin (see the top).
    Rect local_rect() const;

    void Awake() override;

  private:
    SpriteRef sprite_;
};

}  // namespace engine
