/*
 * Turns a sprite path into a loaded picture and a material name into a shared material. The
 * settings fill plain fields, so Awake has to pass the path through set_sprite_path to load the
 * picture it names. The material waits until it is first asked for.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/resources.hpp"
#include "render/components/default_material.hpp"

#include <nlohmann/json.hpp>

#include <set>

namespace engine {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.setting("spritePath", &SpriteRenderer::spritePath);
    t.setting("color", &SpriteRenderer::color);
    t.setting("flipX", &SpriteRenderer::flipX);
    t.setting("flipY", &SpriteRenderer::flipY);
    t.setting("sortingOrder", &SpriteRenderer::sortingOrder);
    t.setting("materialName", &SpriteRenderer::materialName);
    t.state("sprite", &SpriteRenderer::sprite);
    t.state("material", [](const SpriteRenderer& r) { return r.material()->name(); });
}

void SpriteRenderer::set_sprite_path(const std::string& path) {
    spritePath = path;
    // An empty path clears the picture and is no fault, hence the test below.
    sprite_ = path.empty() ? nullptr : Resources::LoadSprite(path);
    if (sprite_ || path.empty()) return;
    // A renderer told to show a picture that is not there is a content fault: say so once
    // per picture, however many renderers name it.
    static std::set<std::string> reported;
    // The root is part of the key, so the same path missing under another root is reported too.
    if (reported.insert(Resources::root() + "/" + path).second)
        log::error("{}: SpriteRenderer: no sprite \"{}\" under {} (looked for .svg and .png)",
                   game_object().path(), path, Resources::root());
}

void SpriteRenderer::Awake() {
    if (!spritePath.empty()) set_sprite_path(spritePath);
}

MaterialRef SpriteRenderer::material() const {
    if (!material_) material_ = render::material_named_or_default(materialName);
    return material_;
}

}  // namespace engine
