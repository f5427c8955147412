#include "render/resource_sprite.hpp"

#include "render/renderer.hpp"
#include "render/texture_cache.hpp"

namespace engine::render {
namespace {

/// Whether two weak handles name the same living object.
bool same_living(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

ResourceSprite::ResourceSprite(std::string path, Vec2 pixel_size, std::vector<char> bytes, bool svg,
                               std::string source_name)
    : Sprite(std::move(path), pixel_size),
      bytes_(std::move(bytes)),
      svg_(svg),
      source_name_(std::move(source_name)) {}

std::shared_ptr<Texture> ResourceSprite::texture(TextureCache& textures) const {
    const std::weak_ptr<const void> renderer = textures.renderer().lifetime();
    if (same_living(made_for_, renderer) && made_at_generation_ == textures.generation())
        return failed_ ? nullptr : texture_;
    texture_ = textures.make_texture(bytes_, svg_, source_name_);
    failed_ = texture_ == nullptr;  // make_texture logged why; not again every frame
    made_for_ = renderer;
    made_at_generation_ = textures.generation();
    return texture_;
}

std::shared_ptr<Texture> texture_of(const Sprite* sprite, TextureCache& textures) {
    const auto* own = dynamic_cast<const ResourceSprite*>(sprite);
    return own ? own->texture(textures) : nullptr;
}

}  // namespace engine::render
