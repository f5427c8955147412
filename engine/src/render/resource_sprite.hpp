#pragma once
// A sprite made by Resources: it keeps the encoded picture (SVG or PNG bytes), so whichever
// renderer draws it can make its texture, at that renderer's SVG scale, when first needed.
#include "engine/render/sprite.hpp"
#include "render/texture.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

class TextureCache;

class ResourceSprite final : public Sprite {
  public:
    /// `source_name` names the picture in error lines (its file).
    ResourceSprite(std::string path, Vec2 pixel_size, std::vector<char> bytes, bool svg,
                   std::string source_name);

    /// The texture on the renderer of `textures`, made on first use and again after that
    /// renderer or its SVG scale changed. Null (logged once) when it cannot be made.
    std::shared_ptr<Texture> texture(TextureCache& textures) const;

    bool is_svg() const { return svg_; }
    const std::string& source_name() const { return source_name_; }

  private:
    std::vector<char> bytes_;
    bool svg_;
    std::string source_name_;
    // The texture is a cache of the bytes on one renderer, so it may change on a const sprite.
    mutable std::shared_ptr<Texture> texture_;
    mutable std::weak_ptr<const void> made_for_;
    mutable std::uint64_t made_at_generation_ = 0;
    mutable bool failed_ = false;
};

/// The texture of `sprite` on the renderer of `textures`; null for a sprite not made by
/// Resources (it has no pixels) or one whose texture cannot be made.
std::shared_ptr<Texture> texture_of(const Sprite* sprite, TextureCache& textures);

}  // namespace engine::render
