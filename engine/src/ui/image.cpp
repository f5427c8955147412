#include "engine/ui/image.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/report_key.hpp"

namespace engine {

void Image::describe(TypeBuilder<Image>& t) {
    t.field("spritePath", &Image::spritePath)
        .field("color", &Image::color)
        .field("size", &Image::size)
        .field("preserveAspect", &Image::preserveAspect)
        .field("raycastTarget", &Image::raycastTarget)
        .field("fillAmount", &Image::fillAmount);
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

void Image::report(nlohmann::json& out) const {
    nlohmann::json& images = out["images"];
    images[unique_report_key(images, game_object().path())] = {
        {"sprite", sprite_ ? nlohmann::json(sprite_->path()) : nlohmann::json(nullptr)},
        {"fillAmount", fillAmount}};
}

}  // namespace engine
