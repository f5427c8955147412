#include "frontend/loading_bar_fill.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"
#include "flow/stored_keys.hpp"

namespace game {

void LoadingBarFill::describe(engine::TypeBuilder<LoadingBarFill>& t) {
    t.setting("duration", &LoadingBarFill::duration);
    t.setting("firstRunDuration", &LoadingBarFill::firstRunDuration);
}

void LoadingBarFill::Start() {
    // Chosen once: pressing Accept part way leaves the bar's pace as it is, never jumps it.
    seconds_ = keys::FirstTimeInstallOnDevice.get() == 0 ? firstRunDuration : duration;
}

void LoadingBarFill::Update() {
    auto* bar = game_object().get_component<engine::Image>();
    if (!bar) return;
    if (seconds_ <= 0.0f) {
        bar->fillAmount = 1.0f;
        return;
    }
    // min() lands exactly on 1, which is what the label waits for.
    bar->fillAmount =
        std::min(1.0f, bar->fillAmount + engine::time().unscaled_delta_time() / seconds_);
}

}  // namespace game
