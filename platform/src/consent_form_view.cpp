/*
 * Builds the consent form out of engine objects and takes it down again. open() puts one root with
 * a canvas into the persistent scene, hangs the shade and the card under it and keeps a reference
 * to that root, which close() destroys. A press only calls the caller's function, so the form
 * stays up until close() or the destructor runs.
 */
#include "consent_form_view.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace platform {
namespace {

// Above every canvas of the game's scenes.
constexpr int kSortingOrder = 1000;

// Splits 0xRRGGBBAA into four floats from 0 to 1. The shade's 0x0b1220d0 ends in alpha 0xd0, which
// is 208 / 255 or about 0.82, so the game stays faintly visible.
engine::Color hex(unsigned rgba) {
    return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f,
            static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgba & 0xff) / 255.0f};
}

engine::GameObject& child(engine::GameObject& parent, const char* name, engine::Vec2 at) {
    auto& object = parent.create_child(name);
    object.transform().set_local_position({at.x, at.y, 0});
    return object;
}

void text(engine::GameObject& parent, const char* name, engine::Vec2 at, const std::string& words,
          float size, unsigned color) {
    auto& t = child(parent, name, at).add_component<engine::Text>();
    t.text = words;
    t.fontSize = size;
    t.color = hex(color);
}

// A null `sprite` leaves the image without a picture, as for the shade; `blocks` decides whether
// it catches presses.
void image(engine::GameObject& object, const char* sprite, engine::Vec2 size, unsigned color,
           bool blocks) {
    auto& i = object.add_component<engine::Image>();
    if (sprite) i.set_sprite_path(sprite);
    i.size = size;
    i.color = hex(color);
    i.raycastTarget = blocks;
}

void button(engine::GameObject& card, const char* name, engine::Vec2 at, const char* label,
            unsigned color, std::function<void()> pressed) {
    auto& object = child(card, name, at);
    const engine::Vec2 size{400, 120};
    image(object, "UI/button", size, color, true);
    auto& b = object.add_component<engine::Button>();
    b.size = size;
    b.onClick.add(std::move(pressed));
    text(object, "Label", {0, 8}, label, 44, 0xffffffff);
}

}  // namespace

void ConsentFormView::open(std::function<void(bool consent)> answered) {
    // Opening twice replaces the first form; otherwise its root would stay in the scene with no
    // reference left to destroy it by.
    close();
    engine::Runtime& rt = engine::runtime();
    auto& root = rt.persistent_scene().create_object("ConsentForm");
    root_ = engine::Ref<engine::GameObject>(&root);
    auto& canvas = root.add_component<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;

    image(child(root, "Shade", {0, 0}), nullptr, {4000, 4000}, 0x0b1220d0, true);
    auto& card = child(root, "Card", {0, 0});
    image(card, "UI/panel", {960, 720}, 0x2d3a56ff, true);
    text(card, "Title", {0, 260}, "Your choices", 68, 0xf2c14eff);
    text(card, "Paragraph1", {0, 140}, "We and our ad partners may use data from", 38, 0xcbd5e0ff);
    text(card, "Paragraph1b", {0, 90}, "this device to show ads and measure them.", 38, 0xcbd5e0ff);
    text(card, "Paragraph2", {0, -10}, "Your answer changes nothing in the game.", 38, 0xcbd5e0ff);
    text(card, "Paragraph2b", {0, -60}, "You can play either way.", 38, 0xcbd5e0ff);
    // Buttons are 400 wide, so centres at -215 and 215 leave a gap of 30 between them.
    button(card, "DoNotConsent", {-215, -210}, "Do not consent", 0x4299e1ff,
           [answered] { answered(false); });
    button(card, "Consent", {215, -210}, "Consent", 0x48bb78ff, [answered] { answered(true); });
}

void ConsentFormView::close() {
    if (root_) engine::destroy(*root_);
    // Clearing the reference makes a second close() do nothing, as when the destructor follows an
    // explicit close.
    root_ = {};
}

}  // namespace platform
