#pragma once
// A picture loaded from content/resources/ (SVG or PNG), shared by every renderer showing it.
// Its size in world units is its pixel size divided by pixels_per_unit.
#include <memory>
#include <string>

#include "engine/math/vec.hpp"

namespace engine {

class Sprite {
  public:
    static constexpr float pixels_per_unit = 100.0f;

    Sprite(std::string path, Vec2 pixel_size) : path_(std::move(path)), pixel_size_(pixel_size) {}
    virtual ~Sprite() = default;

    /// The resource path it was loaded by ("OpenHands/0"), or "builtin:Square".
    const std::string& path() const { return path_; }
    Vec2 pixel_size() const { return pixel_size_; }
    Vec2 world_size() const { return pixel_size_ / pixels_per_unit; }

  private:
    std::string path_;
    Vec2 pixel_size_;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
