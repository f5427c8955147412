#pragma once
// One tile of the collection screen, bound to one item of the model. An owned hand shows its
// banner tinted by selection, with a tick on the selected one and a label on the others; a
// locked hand shows its video counter, "AD (left/needed)". A tap selects an owned hand or
// asks for a video for a locked one.
#include <string>

#include "collection/shop_item.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ShopManager;

class ShopItemView : public engine::Component {
  public:
    /// Shows the item's picture; a tile without one keeps its own.
    engine::Ref<engine::Image> icon;
    /// The banner of an owned hand; its image is tinted by selection.
    engine::Ref<engine::GameObject> Banner;
    /// The check mark of the selected hand; optional.
    engine::Ref<engine::GameObject> Tick;
    /// The banner of a locked hand that asks for a video.
    engine::Ref<engine::GameObject> AdBanner;
    /// The video counter of a locked hand.
    engine::Ref<engine::Text> Adtext;
    /// The label of an owned hand that is not selected.
    engine::Ref<engine::GameObject> SelectedText;
    engine::Ref<engine::Button> primaryButton;
    engine::Color Selected{1, 1, 1, 1};
    engine::Color Unselected{1, 1, 1, 1};

    ShopItemRef _item;
    engine::Ref<ShopManager> _shop;

    static void describe(engine::TypeBuilder<ShopItemView>& t);

    void Bind(const ShopItemRef& item, ShopManager& shop);
    void Refresh();
    void UpdateTick();
    /// The model's ItemUpdated.
    void OnUpdated(const ShopItemRef& updated);
    void OnSelectionChanged(const std::string& selectedId);
    void OnPrimaryClick();

    void OnDestroy() override;

    /// "AD (1/2)": the videos still needed (never below 0) and the videos needed in all.
    static std::string ad_text(const ShopItem& item);
};

}  // namespace game
