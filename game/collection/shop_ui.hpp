#pragma once
// The collection screen: the owned hands, the locked hands that need one video and those that
// need two, each a section holding tiles copied from one template. The screen does not keep
// tiles up to date one by one: on every change of the model it throws them all away and builds
// them again; a section without tiles is hidden 0.1 s later.
#include "collection/shop_item.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/sequence.hpp"

namespace game {

class ShopManager;
class ShopItemView;

class ShopUI : public engine::Component {
  public:
    engine::Ref<ShopManager> shop;
    /// Holds the owned hands' tiles; its parent is the owned section.
    engine::Ref<engine::GameObject> freeContainer;
    /// Holds the tiles of locked hands that need one video; its parent is the quick section.
    engine::Ref<engine::GameObject> quickContainer;
    /// Holds the tiles of locked hands that need two videos; its parent is the epic section.
    engine::Ref<engine::GameObject> epicContainer;
    /// The tile copied for every item.
    engine::Ref<ShopItemView> itemViewPrefab;

    static void describe(engine::TypeBuilder<ShopUI>& t);

    /// Shown: listens to the model and builds the tiles one frame later.
    void OnEnable() override;
    /// Hidden: stops listening (waiting sequences end with the screen).
    void OnDisable() override;

    /// Every tile again, from the model's three lists.
    void Rebuild();
    /// A copy of the template under `parent`, bound to `item`; null without a template.
    ShopItemView* CreateItemView(const ShopItemRef& item, engine::GameObject& parent);
    /// Destroys the container's children, last first.
    static void ClearContainer(engine::GameObject* container);

  private:
    engine::Sequence InitialBuildNextFrame();
    engine::Sequence UpdateSectionVisibility();
};

}  // namespace game
