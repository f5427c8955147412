/*
 * Fills the engine's global registry with the front end's component types, in one function that
 * holds no state of its own. Each add ties a class to a text name spelled exactly like the class.
 */
#include "frontend/register_frontend.hpp"

#include "engine/core/registry.hpp"
#include "frontend/back_key.hpp"
#include "frontend/canvas_helper.hpp"
#include "frontend/load_scene_splash.hpp"
#include "frontend/loader.hpp"
#include "frontend/loading_bar_fill.hpp"
#include "frontend/loadingtext.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/opening_notice.hpp"
#include "frontend/reward_video.hpp"
#include "gameplay/lock_handler.hpp"
#include "gameplay/setting_animation.hpp"

namespace game {

void register_frontend_components() {
    auto& registry = engine::Registry::global();
    registry.add<MainMenu>("MainMenu");
    registry.add<LoadSceneSplash>("LoadSceneSplash");
    // The lower-case name follows the class's own spelling.
    registry.add<loadingtext>("loadingtext");
    registry.add<LoadingBarFill>("LoadingBarFill");
    registry.add<Loader>("Loader");
    registry.add<CanvasHelper>("CanvasHelper");
    // LockHandler and SettingAnimation come from gameplay/ but are registered here with the
    // front-end types.
    registry.add<LockHandler>("LockHandler");
    registry.add<SettingAnimation>("SettingAnimation");
    registry.add<BackKey>("BackKey");
    registry.add<OpeningNotice>("OpeningNotice");
    registry.add<RewardVideo>("RewardVideo");
}

}  // namespace game
