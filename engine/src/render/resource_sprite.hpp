#pragma once
// A sprite made by Resources: it keeps the encoded picture (SVG or PNG bytes), so whichever
// renderer draws it can make its texture when first needed. An SVG is rasterised at the size it
// is drawn on screen, so drawing it is a plain copy of pixels rather than a filtered, scaled one;
// a sprite drawn at several sizes (walls of different lengths) keeps a raster per size.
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
    /// Rasters kept per sprite; past that, the one unused longest makes room.
    static constexpr std::size_t raster_limit = 64;

    /// `source_name` names the picture in error lines (its file).
    ResourceSprite(std::string path, Vec2 pixel_size, std::vector<char> bytes, bool svg,
                   std::string source_name);

    /// The texture on the renderer of `textures` for drawing at `drawn_pixels` (its size on
    /// screen), made on first use and again after that renderer or its generation (a resize)
    /// changed. An SVG raster within a tenth of the drawn size (or a pixel) is reused. Null
    /// (logged once) when it cannot be made.
    std::shared_ptr<Texture> texture(TextureCache& textures, Vec2 drawn_pixels) const;

    bool is_svg() const { return svg_; }
    const std::string& source_name() const { return source_name_; }
    /// How many rasters it holds now.
    std::size_t raster_count() const { return rasters_.size(); }

  private:
    struct Raster {
        int width = 0, height = 0;
        std::shared_ptr<Texture> texture;
        std::uint64_t last_use = 0;
    };

    std::shared_ptr<Texture> make(TextureCache& textures, int width, int height) const;

    std::vector<char> bytes_;
    bool svg_;
    std::string source_name_;
    // The textures are a cache of the bytes on one renderer, so they may change on a const
    // sprite.
    mutable std::vector<Raster> rasters_;
    mutable std::weak_ptr<const void> made_for_;
    mutable std::uint64_t made_at_generation_ = 0;
    mutable std::uint64_t uses_ = 0;
    mutable bool failed_ = false;
};

/// The texture of `sprite` on the renderer of `textures` for drawing at `drawn_pixels`; null for
/// a sprite not made by Resources (it has no pixels) or one whose texture cannot be made.
std::shared_ptr<Texture> texture_of(const Sprite* sprite, TextureCache& textures,
                                    Vec2 drawn_pixels);

}  // namespace engine::render
