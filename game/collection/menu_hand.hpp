#pragma once
// The hand on the menu's picture wears the hand the player picked in the collection: the stored
// selection when the menu opens, and every new selection while it is up.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class MenuHand : public engine::Component {
  public:
    static void describe(engine::TypeBuilder<MenuHand>& t);

    /// The picture's hand.
    engine::Ref<engine::SpriteRenderer> HandSprite;
    /// Where the open hands' sprites are, as the rope finds them.
    std::string OpenHandFolder = "OpenHands/";

    void Start() override;
    void OnDestroy() override;
    void OnSelectionChanged(const std::string& id);

  private:
    bool subscribed_ = false;
};

}  // namespace game
