#include "engine/ui/image.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/resources.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Image::describe(TypeBuilder<Image>& t) {
    t.setting("spritePath", &Image::spritePath)
        .setting("color", &Image::color)
        .setting("size", &Image::size)
        .setting("preserveAspect", &Image::preserveAspect)
        .setting("raycastTarget", &Image::raycastTarget)
        .setting("fillAmount", &Image::fillAmount)
        .state("sprite", &Image::sprite);
}

void Image::set_sprite_path(const std::string& path) {
    spritePath = path;
    sprite_ = nullptr;
    if (path.empty()) return;
    sprite_ = Resources::LoadSprite(path);
    // Drawn as a plain rectangle of its colour instead, so the screen stays usable.
    if (!sprite_)
        log::error("Image on '{}': no sprite \"{}\" (looked for .svg and .png under {})",
                   game_object().path(), path, Resources::root());
}

void Image::set_native_size() {
    if (!sprite_) return;
    // A sprite pixel is one canvas unit, as the reference resolution is in pixels.
    const Vec2 native = sprite_->pixel_size();
    if (auto* rt = RectTransform::of(game_object()))
        rt->sizeDelta = native - (rt->size() - rt->sizeDelta);
    else
        size = native;
}

Rect Image::local_rect() const {
    if (const auto* rt = RectTransform::of(game_object())) return rt->rect();
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

void Image::Awake() {
    // A sprite handed over in code before the scene ran is kept.
    if (spritePath.empty() || (sprite_ && sprite_->path() == spritePath)) return;
    set_sprite_path(spritePath);
}

}  // namespace engine
