/*
 * Handles presses on a level's option buttons and pays for them with a stored free hint or a
 * rewarded video. ButtonPressed records the option in the static ButtonClick, which UnlockOption
 * reads later to know what to grant. The hint count lives both in hintBoostCount and in the store,
 * and each change writes the two together. Both sequences hold a Ref to the component, because it
 * may be gone when their wait ends.
 */
#include "frontend/reward_video.hpp"

#include <string>

#include "flow/stored_keys.hpp"
#include "services/ads_manager.hpp"

namespace game {

int RewardVideo::ButtonClick = 0;
engine::Ref<RewardVideo> RewardVideo::_instance;

namespace {

constexpr float kGrantWait = 0.1f;
constexpr float kNoticeSeconds = 1.0f;

void set_active(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->set_active(active);
}

}  // namespace

void RewardVideo::describe(engine::TypeBuilder<RewardVideo>& t) {
    t.setting("Btns", &RewardVideo::Btns)
        .setting("istest", &RewardVideo::istest)
        .setting("VideoNotAvailable", &RewardVideo::VideoNotAvailable)
        .state("hintBoostCount", &RewardVideo::hintBoostCount)
        .setting("hintAdicon", &RewardVideo::hintAdicon)
        .setting("hintCount", &RewardVideo::hintCount)
        .setting("HintTxt", &RewardVideo::HintTxt)
        .state("isHintUsed", &RewardVideo::isHintUsed)
        .state("Job", &RewardVideo::Job)
        .static_field("ButtonClick", &RewardVideo::ButtonClick)
        .static_field("_instance", &RewardVideo::_instance)
        .operation("ButtonPressed", &RewardVideo::ButtonPressed);
}

// The counter's text is set only when hints are left, since the counter is hidden otherwise.
void RewardVideo::Start() {
    _instance = engine::Ref<RewardVideo>(this);
    // A damaged store never makes the count negative.
    hintBoostCount = std::max(0, keys::HintBoostCount.get());
    if (hintBoostCount != 0) {
        if (HintTxt) HintTxt->text = std::to_string(hintBoostCount);
        set_active(hintAdicon, false);
        set_active(hintCount, true);
    } else {
        set_active(hintAdicon, true);
        set_active(hintCount, false);
    }
}

// Clears the shared reference only if it still points here, so that a newer component that has
// already taken it over stays registered.
void RewardVideo::OnDestroy() {
    if (_instance.get() == this) _instance = {};
}

// Options count from 1 and Btns from 0, so option 2 clicks Btns[1]. Option 0, a number past the
// end or an empty slot does nothing.
void RewardVideo::perform(int option) {
    const auto index = static_cast<std::size_t>(option - 1);
    if (option < 1 || index >= Btns.size() || !Btns[index]) return;
    Btns[index]->Click();
}

void RewardVideo::show_count() {
    if (HintTxt) HintTxt->text = std::to_string(hintBoostCount);
}

// ButtonClick is stored before any branch because UnlockOption takes no option number.
void RewardVideo::ButtonPressed(int btnpress) {
    ButtonClick = btnpress;
    if (istest) {
        start_sequence(UnlockOption(kGrantWait));
        return;
    }
    // With a hint in stock, option 1 never reaches the video: a second press in the same attempt
    // returns without spending. With a count of 0 it falls through to the ad branch below.
    if (btnpress == 1 && hintBoostCount != 0) {
        if (isHintUsed) return;
        isHintUsed = true;
        perform(1);
        hintBoostCount = std::max(0, hintBoostCount - 1);
        keys::HintBoostCount.set(hintBoostCount);
        show_count();
        // Spending the last hint, from 1 to 0, swaps the counter for the video icon.
        if (hintBoostCount <= 0) {
            set_active(hintAdicon, true);
            set_active(hintCount, false);
        }
        return;
    }
    auto ads = adsManager::Instance;
    if (!ads || !ads->isDataFetched || !ads->isRewardedEnabled) {
        start_sequence(VideoNotAvailablePanel(kNoticeSeconds));
        return;
    }
    ads->isShopReward = false;
    ads->isNextDayDaily = false;
    ads->ShowRewardedVideoAd();
}

engine::Sequence RewardVideo::UnlockOption(float wait) {
    engine::Ref<RewardVideo> self(this);
    if (ButtonClick == 1) {
        // The video buys a free hint; it does not show it.
        ++hintBoostCount;
        keys::HintBoostCount.set(hintBoostCount);
        show_count();
        set_active(hintAdicon, false);
        set_active(hintCount, true);
        co_return;
    }
    // The wait may outlast this component, so self is tested before use.
    co_await engine::wait_seconds(wait);
    if (self) self->perform(ButtonClick);
}

engine::Sequence RewardVideo::VideoNotAvailablePanel(float wait) {
    engine::Ref<RewardVideo> self(this);
    // Job keeps a second request from starting its own timer, which would otherwise hide the
    // notice or clear Job out of turn.
    if (Job) co_return;
    Job = true;
    set_active(VideoNotAvailable, true);
    co_await engine::wait_seconds(wait);
    if (!self) co_return;
    if (_instance && self->VideoNotAvailable) self->VideoNotAvailable->set_active(false);
    self->Job = false;
}

}  // namespace game
