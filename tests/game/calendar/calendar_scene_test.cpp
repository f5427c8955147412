// The calendar as the menu scene ships it: the manager on the last top-level object, every part
// it draws wired, the claim button left to the manager's own listener, a picture for every hand
// it can give, and the reward panel's animator answering both triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calendar/daily_reward_manager.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/render/resources.hpp"
#include "engine/ui/animation.hpp"
#include "frontend/main_menu.hpp"
#include "runtime_setup.hpp"

namespace game::test {
namespace {

// Loads the menu's real scene file and checks the calendar's references, starting states and asset
// paths as they are stored. The scene is never activated and no frame runs, so the checks see the
// file's own content, before the manager has added a listener or changed a card. Runtime setup
// comes first, then the resource root, then the load; from there the checks go from the manager
// out to its cards, buttons, countdowns, pictures and reward panel.
const std::string kContent = GRABLINE_CONTENT_DIR;

// A transition counts only if it is flagged as a trigger, so a plain parameter of the same name
// does not pass. An animator without states gives false.
bool has_trigger_transition(const engine::Animator& animator, const std::string& trigger) {
    for (const auto& state : animator.states)
        for (const auto& t : state.transitions)
            if (t.trigger && t.parameter == trigger) return true;
    return false;
}

TEST(CalendarScene, TheMenuCarriesAWiredCalendar) {
    engine::Runtime rt;
    std::string error;
    ASSERT_TRUE(setup_runtime(rt, {}, error)) << error;  // the components, the sounds' folder
    // The resource root is shared by the whole run, so it is kept here to be put back at the end.
    // The sprite and clip paths checked below are resolved under the new one.
    const std::string previous_root = engine::Resources::root();
    engine::Resources::set_root(kContent + "/resources");
    auto scene = engine::load_scene_file(kContent + "/scenes/main_menu.json", "MainMenu", 1, error,
                                         kContent);
    ASSERT_TRUE(scene) << error;

    // Last at the top level, outside every panel: it steps while any panel of the menu is up.
    ASSERT_FALSE(scene->roots().empty());
    const engine::GameObject& last = *scene->roots().back();
    EXPECT_EQ(last.name(), "DailyReward");
    const DailyRewardManager* daily = last.get_component<DailyRewardManager>();
    ASSERT_NE(daily, nullptr);

    const MainMenu* menu = scene->find("Menu")->get_component<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->DailyRewards);
    EXPECT_FALSE(menu->DailyRewards->active_self()) << "the panel opens from the menu";

    ASSERT_EQ(daily->rewardCards.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("card " + std::to_string(i + 1));
        const RewardCardUI* card = daily->rewardCards[i].get();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->iconImage1 && card->rewardTxt1 && card->BgImage1 && card->Banner1 &&
                    card->Tick1 && card->Flare1);
        // At i = 6 all three second-slot references must be set; on the six cards before it they
        // must not all be set.
        EXPECT_EQ(i == 6, card->iconImage2 && card->rewardTxt2 && card->Tick2)
            << "only day 7 has a second slot";
        EXPECT_FALSE(card->Tick1->active_self());
        EXPECT_FALSE(card->Flare1->active_self());
    }

    ASSERT_TRUE(daily->claimButton && daily->ClaimTxt && daily->VideoButton);
    EXPECT_EQ(daily->claimButton->onClick.size(), 0u)
        << "the calendar adds its own listener; a wired claim would claim twice a press";
    EXPECT_EQ(daily->ClaimTxt->game_object().parent(), &daily->claimButton->game_object());
    // Unlike the claim button, this one gets its call from the scene file: a single entry aimed at
    // this same manager, so one press makes one call.
    const auto video = daily->VideoButton->onClick.wired_handlers().wired();
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]->operation, "UnlockNextDayWithRv");
    EXPECT_EQ(video[0]->target.get(), daily);
    ASSERT_TRUE(daily->ClaimBtnAnim);
    EXPECT_EQ(&daily->ClaimBtnAnim->game_object(), &daily->claimButton->game_object());

    ASSERT_TRUE(daily->timerText && daily->menuTimerText && daily->RedDot);
    const engine::GameObject* daily_button =
        scene->find("Canvas/SafeArea/MainMenuPanel/TopBar/Daily");
    ASSERT_NE(daily_button, nullptr);
    // Climbs from the countdown's object to the button. Going past a top-level object gives a null
    // parent, which stops the test; a text on the button itself passes without a step.
    for (const engine::GameObject* o = &daily->menuTimerText->game_object(); o != daily_button;
         o = o->parent())
        ASSERT_NE(o, nullptr) << "the menu countdown sits on the calendar button";
    EXPECT_EQ(daily->RedDot->parent(), daily_button);
    EXPECT_FALSE(daily->RedDot->active_self());

    ASSERT_TRUE(daily->AchievementSound);
    EXPECT_TRUE(engine::Resources::LoadAudioClip(daily->AchievementSound->clipPath))
        << daily->AchievementSound->clipPath;
    EXPECT_TRUE(engine::Resources::LoadSprite(daily->HintIcon)) << daily->HintIcon;
    // Goes from ids to pictures, so an id without an entry fails while a spare entry is allowed.
    // The search result is compared with end() before its icon is read.
    for (const std::string& id : daily->allHandIds) {
        SCOPED_TRACE(id);
        const auto entry = std::find_if(daily->handIcons.begin(), daily->handIcons.end(),
                                        [&](const HandIconData& h) { return h.handId == id; });
        ASSERT_NE(entry, daily->handIcons.end()) << "a hand without a picture";
        EXPECT_TRUE(engine::Resources::LoadSprite(entry->icon)) << entry->icon;
    }

    ASSERT_TRUE(daily->CardRewardPanel && daily->DailyRewardAnimator && daily->CarRewardIcon &&
                daily->SevenDayicon1 && daily->SevenDayicon2 && daily->RewardAmount &&
                daily->VideoNotAvaiable);
    EXPECT_FALSE(daily->CardRewardPanel->active_self());
    EXPECT_TRUE(has_trigger_transition(*daily->DailyRewardAnimator, "PlaySecond"));
    EXPECT_TRUE(has_trigger_transition(*daily->DailyRewardAnimator, "PlayDefault"));
    // Judged by scale and not by the active flag: a scale of 0 passes, a full-size 1 does not.
    EXPECT_LT(daily->VideoNotAvaiable->transform().local_scale().x, 0.1f)
        << "the popup starts as not showing";
    engine::Resources::set_root(previous_root);
}

}  // namespace
}  // namespace game::test
