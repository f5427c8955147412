// Cost of the hand collection screen's rebuild: every change of the model throws all tiles away
// and copies the tile template again, so a tap or an unlock costs one rebuild of the real
// menu's 13 visible tiles (fresh) or 23 (everything owned), and the frame that destroys the old
// ones and lays the new ones out.
#include <benchmark/benchmark.h>

#include <string>

#include "collection/claimed_hands.hpp"
#include "collection/shop_manager.hpp"
#include "collection/shop_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/prefs.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/main_menu.hpp"
#include "runtime_setup.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// The real menu with its collection open; with `all_owned`, every hand won.
game::ShopUI* open_collection(engine::Runtime& rt, bool all_owned, std::string& error) {
    game::RuntimeOptions setup;
    setup.engine.purpose = engine::RunPurpose::Headless;
    setup.content_dir = GRABLINE_CONTENT_DIR;
    rt.set_prefs(engine::Prefs::in_memory());
    if (!game::setup_runtime(rt, setup, error)) return nullptr;
    if (all_owned) {
        std::vector<std::string> daily;
        for (int n = 1; n <= 6; ++n) {
            game::keys::ShopItemAds("quick_" + std::to_string(n)).set(1);
            game::keys::ShopItemAds("epic_" + std::to_string(n)).set(2);
        }
        for (int n = 1; n <= 10; ++n) daily.push_back("hand_" + std::to_string(n));
        game::save_claimed_hands(daily);
    }
    const int index = rt.scenes().build_index_of("MainMenu");
    if (index < 0 ||
        !rt.load_scene_now(rt.scenes().build_order()[std::size_t(index)], index, error))
        return nullptr;
    rt.run_frame(kDt);
    engine::Scene& menu = *rt.scenes().active();
    auto* main_menu = menu.find("Menu")->get_component<game::MainMenu>();
    main_menu->HandsShopFunction();
    for (int i = 0; i < 10; ++i) rt.run_frame(kDt);
    return menu.find("Canvas/SafeArea/HandsShop")->get_component<game::ShopUI>();
}

void BM_CollectionRebuild(benchmark::State& state) {
    engine::Runtime rt(1);
    std::string error;
    game::ShopUI* ui = open_collection(rt, state.range(0) != 0, error);
    if (!ui) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        ui->Rebuild();
        rt.run_frame(kDt);
    }
    state.counters["tiles"] =
        static_cast<double>(ui->freeContainer->child_count() + ui->quickContainer->child_count() +
                            ui->epicContainer->child_count());
}
BENCHMARK(BM_CollectionRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
