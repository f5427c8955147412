/*
 * Turns a sprite's stored bytes into textures on demand and keeps them for reuse. A request first
 * drops whatever was made for another renderer or generation, then looks for a raster that fits
 * and builds one if none does. A failed build is remembered until the renderer or generation
 * changes, so a broken picture costs one attempt.
 */
#include "render/resource_sprite.hpp"

#include "render/renderer.hpp"
#include "render/texture_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::render {
namespace {

/// Whether two weak handles name the same living object.
bool same_living(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    // Compares owners, not addresses, so a new renderer placed where a dead one lived does not
    // pass for it. A handle never set counts as expired, which makes the first request start
    // afresh.
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

// No raster grows past this on either side, whatever it is stretched to.
constexpr int largest_raster = 4096;

int raster_side(float drawn) {
    if (!std::isfinite(drawn)) return 1;
    // A drawn side of -30.4 gives 30 and one of 0.2 gives 1, so no raster has an empty side.
    return std::clamp(static_cast<int>(std::lround(std::abs(drawn))), 1, largest_raster);
}

/// Close enough that drawing one at the other's size shows no difference worth a new raster.
bool close_enough(int have, int want) {
    // Wanting 200 accepts 180 to 220; wanting 15 accepts 14 to 16.
    return std::abs(have - want) <= std::max(1, want / 10);
}

}  // namespace

ResourceSprite::ResourceSprite(std::string path, Vec2 pixel_size, std::vector<char> bytes, bool svg,
                               std::string source_name)
    : Sprite(std::move(path), pixel_size),
      bytes_(std::move(bytes)),
      svg_(svg),
      source_name_(std::move(source_name)) {}

std::shared_ptr<Texture> ResourceSprite::make(TextureCache& textures, int width, int height) const {
    auto texture = textures.make_texture(bytes_, svg_, source_name_, {float(width), float(height)});
    failed_ = texture == nullptr;  // make_texture logged why; not again every frame
    return texture;
}

std::shared_ptr<Texture> ResourceSprite::texture(TextureCache& textures, Vec2 drawn_pixels) const {
    const std::weak_ptr<const void> renderer = textures.renderer().lifetime();
    if (!same_living(made_for_, renderer) || made_at_generation_ != textures.generation()) {
        rasters_.clear();
        failed_ = false;
        made_for_ = renderer;
        made_at_generation_ = textures.generation();
    }
    if (failed_) return nullptr;
    ++uses_;
    if (!svg_) {
        // A PNG has one raster, its own pixels.
        if (rasters_.empty()) {
            auto texture = make(textures, 0, 0);
            if (!texture) return nullptr;
            rasters_.push_back({texture->width(), texture->height(), texture, uses_});
        }
        rasters_.front().last_use = uses_;
        return rasters_.front().texture;
    }
    const int w = raster_side(drawn_pixels.x), h = raster_side(drawn_pixels.y);
    for (Raster& r : rasters_)
        if (close_enough(r.width, w) && close_enough(r.height, h)) {
            r.last_use = uses_;
            return r.texture;
        }
    auto texture = make(textures, w, h);
    if (!texture) return nullptr;
    // Evicting after the build means a failed build costs no cached raster. A caller still holding
    // the erased texture keeps it alive.
    if (rasters_.size() >= raster_limit)
        rasters_.erase(std::min_element(
            rasters_.begin(), rasters_.end(),
            [](const Raster& a, const Raster& b) { return a.last_use < b.last_use; }));
    rasters_.push_back({w, h, texture, uses_});
    return texture;
}

std::shared_ptr<Texture> texture_of(const Sprite* sprite, TextureCache& textures,
                                    Vec2 drawn_pixels) {
    // A null sprite casts to null too, so it gives no texture, like a sprite of another type.
    const auto* own = dynamic_cast<const ResourceSprite*>(sprite);
    return own ? own->texture(textures, drawn_pixels) : nullptr;
}

}  // namespace engine::render
