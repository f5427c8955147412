#pragma once
// Pictures the calendar puts on images of a panel that may not have been shown yet: an image
// loads its authored sprite path when it first wakes, so the path goes with the sprite.
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"

namespace game {

inline void show_sprite(engine::Image& image, const engine::SpriteRef& sprite) {
    image.spritePath = sprite ? sprite->path() : std::string();
    image.set_sprite(sprite);
}

}  // namespace game
