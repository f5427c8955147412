#pragma once
// A rectangle of a canvas: a sprite stretched to `size` (canvas units), or a solid colour
// without one, centred on its object.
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

    void Awake() override;
    void report(nlohmann::json& out) const override;

  private:
    SpriteRef sprite_;
};

}  // namespace engine
