// What the daily reward calendar adds to a menu frame: a frame of a scene with its seven cards
// and buttons but no calendar, then with the calendar while nothing was ever claimed, while a
// countdown runs, and while the clock stands behind the last claim (the streak is found broken
// and the week written back in every frame; that case logs two lines a frame, so run it with
// 2>/dev/null).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calendar/claim_time_culture.hpp"
#include "calendar/daily_reward_manager.hpp"
#include "calendar/reward_card_ui.hpp"
#include "engine/core/calendar_clock.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/resources.hpp"
#include "engine/render/text.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "runtime_setup.hpp"

namespace {

constexpr std::int64_t kStart = 1798106400;  // 2026-12-24T10:00:00Z

enum Case { kNoCalendar, kNeverClaimed, kCountdown, kClockBehind };

void BM_MenuFrameWithCalendar(benchmark::State& state) {
    engine::Resources::set_root(std::string(GRABLINE_CONTENT_DIR) + "/resources");
    engine::Runtime rt{1};
    std::string error;
    if (!game::setup_runtime(rt, {}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::CalendarClock::install(rt, kStart);
    rt.activate_scene(std::make_unique<engine::Scene>("MainMenu", 1));
    const auto which = static_cast<Case>(state.range(0));
    const auto& culture = game::ClaimTimeCulture::current();
    if (which == kCountdown) rt.prefs().SetString("lastClaimedTime", culture.format(kStart - 3600));
    if (which == kClockBehind)
        rt.prefs().SetString("lastClaimedTime", culture.format(kStart + 3600));

    engine::GameObject& root = rt.scenes().active()->create_object("DailyReward");
    std::vector<engine::Ref<game::RewardCardUI>> cards;
    for (int i = 0; i < 7; ++i) {
        engine::GameObject& o = root.create_child("Day" + std::to_string(i + 1));
        auto& card = o.add_component<game::RewardCardUI>();
        card.iconImage1 = &o.create_child("Icon").add_component<engine::Image>();
        card.rewardTxt1 = &o.create_child("Text").add_component<engine::Text>();
        card.BgImage1 = &o.add_component<engine::Image>();
        card.Tick1 = &o.create_child("Tick");
        card.Flare1 = &o.create_child("Flare");
        cards.push_back(&card);
    }
    auto& claim = root.create_child("Claim").add_component<engine::Button>();
    auto& label = claim.game_object().create_child("Label").add_component<engine::Text>();
    auto& video = root.create_child("Video").add_component<engine::Button>();
    auto& timer = root.create_child("Timer").add_component<engine::Text>();
    auto& menu_timer = root.create_child("MenuTimer").add_component<engine::Text>();
    if (which != kNoCalendar) {
        auto& daily = root.add_component<game::DailyRewardManager>();
        daily.rewardCards = cards;
        daily.claimButton = &claim;
        daily.ClaimTxt = &label;
        daily.VideoButton = &video;
        daily.timerText = &timer;
        daily.menuTimerText = &menu_timer;
        daily.HintIcon = "UI/daily_hint";
        daily.RedDot = &root.create_child("RedDot");
    }
    rt.run_frame(0);
    for (auto _ : state) rt.run_frame(0);
    benchmark::DoNotOptimize(menu_timer.text);
}
BENCHMARK(BM_MenuFrameWithCalendar)
    ->ArgName("case")
    ->Arg(kNoCalendar)
    ->Arg(kNeverClaimed)
    ->Arg(kCountdown)
    ->Arg(kClockBehind);

}  // namespace

BENCHMARK_MAIN();
