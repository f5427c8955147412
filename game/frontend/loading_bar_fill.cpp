#include "frontend/loading_bar_fill.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"

namespace game {

void LoadingBarFill::describe(engine::TypeBuilder<LoadingBarFill>& t) {
    t.setting("duration", &LoadingBarFill::duration);
}

void LoadingBarFill::Update() {
    auto* bar = game_object().get_component<engine::Image>();
    if (!bar) return;
    if (duration <= 0.0f) {
        bar->fillAmount = 1.0f;
        return;
    }
    // min() lands exactly on 1, which is what the label waits for.
    bar->fillAmount =
        std::min(1.0f, bar->fillAmount + engine::time().unscaled_delta_time() / duration);
}

}  // namespace game
