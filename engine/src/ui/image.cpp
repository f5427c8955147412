#include "engine/ui/image.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/resources.hpp"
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
