#pragma once
// Put on a result panel: the rectangle banner is asked for when the panel opens and hidden when
// it closes.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace game {

class RectBannerPanel : public engine::Component {
  public:
    static void describe(engine::TypeBuilder<RectBannerPanel>& t);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
