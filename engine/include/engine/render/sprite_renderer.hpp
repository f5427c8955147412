#pragma once
// Draws a sprite centred on its object, sized by the sprite's world size times the object's
// world scale, turned by its rotation about z. Lower sortingOrder draws first; equal orders
// draw in hierarchy order.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer : public Component {
  public:
    /// Scene setting: a resource path; loaded on Awake and when set_sprite_path is called.
    std::string spritePath;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    /// Scene setting: the name of a shared material (empty: the default material).
    std::string materialName;

    static void describe(TypeBuilder<SpriteRenderer>& t);

    SpriteRef sprite() const { return sprite_; }
    void set_sprite(SpriteRef s) { sprite_ = std::move(s); }
    void set_sprite_path(const std::string& path);
    MaterialRef material() const;
    void set_material(MaterialRef m) { material_ = std::move(m); }

    void Awake() override;

  private:
    SpriteRef sprite_;
    mutable MaterialRef material_;
};

}  // namespace engine
