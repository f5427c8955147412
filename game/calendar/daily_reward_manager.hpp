#pragma once
// The daily reward calendar of the menu: one reward a day for a week of seven days, hints on
// some days and hands of the collection on others. A day can be claimed 24 hours after the
// previous claim; 48 hours without a claim, or a clock set back behind the last claim, break the
// streak and the week starts again at day 1. After an ordinary claim the next day can be claimed
// at once with a rewarded video. A countdown to the next claim runs in the panel and on the
// menu's calendar button, with a red dot while a claim is waiting.
//
// Everything lasting is in the store: "lastClaimedTime" (the claim time in the game's culture),
// "currentRewardDay" (0-based day to claim next, 7 once the week is done), "weeklyRewards",
// "claimedHands", "isVideoWatched" (the current claim window is used up), and the rewards
// themselves, "hintBoostCount" and "NewHandUnlocked". Time is the calendar clock's.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/daily_reward.hpp"
#include "calendar/reward_card_ui.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/sequence.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace engine {
class Animation;
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class ClaimTimeCulture;

class DailyRewardManager : public engine::Component {
  public:
    /// The registered calendar; empty while none is loaded.
    static engine::Ref<DailyRewardManager> Instance;

    /// The seven day cards: card i shows reward i (day i + 1).
    std::vector<engine::Ref<RewardCardUI>> rewardCards;
    engine::Ref<engine::Button> claimButton;
    /// "Claim" or "Claimed".
    engine::Ref<engine::Text> ClaimTxt;
    /// Claims the next day with a rewarded video (wired to UnlockNextDayWithRv in the panel).
    engine::Ref<engine::Button> VideoButton;
    /// Countdown in the panel.
    engine::Ref<engine::Text> timerText;
    /// Countdown on the menu, or "Claim Now".
    engine::Ref<engine::Text> menuTimerText;
    std::vector<HandIconData> handIcons;
    /// Sprite path of the hint reward's picture.
    std::string HintIcon;
    /// Shown while a claim is waiting.
    engine::Ref<engine::GameObject> RedDot;
    engine::Ref<engine::AudioSource> AchievementSound;
    /// The hands the calendar can give, in catalogue order.
    std::vector<std::string> allHandIds{"hand_1", "hand_2", "hand_3", "hand_4", "hand_5",
                                        "hand_6", "hand_7", "hand_8", "hand_9", "hand_10"};
    /// Hands already given (from and to "claimedHands").
    std::vector<std::string> claimedHandIds;
    std::vector<DailyReward> currentWeekRewards;
    /// A next-day video was asked for: the next eligibility test passes once.
    bool isRV = false;
    /// Shown after a claim; a tap closes it once the lock is over.
    engine::Ref<engine::GameObject> CardRewardPanel;
    /// Takes the triggers "PlaySecond" (a claim) and "PlayDefault" (the panel closes).
    engine::Ref<engine::Animator> DailyRewardAnimator;
    /// The claim button's attention animation.
    engine::Ref<engine::Animation> ClaimBtnAnim;
    /// The reward panel's picture for days 1 to 6, and its two pictures for day 7.
    engine::Ref<engine::Image> CarRewardIcon;
    engine::Ref<engine::Image> SevenDayicon1;
    engine::Ref<engine::Image> SevenDayicon2;
    engine::Ref<engine::Text> RewardAmount;
    engine::Ref<engine::GameObject> VideoNotAvaiable;
    /// While set, a tap does not close the reward panel.
    bool ClosePanel = true;

    static constexpr double kDaySeconds = 24 * 60 * 60;
    static constexpr float kPanelLockSeconds = 1.5f;

    static void describe(engine::TypeBuilder<DailyRewardManager>& t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The claim button: claims the current day when it may be claimed.
    void ClaimReward();
    /// The video button: asks the ad manager for a next-day video, or shows the notice.
    void UnlockNextDayWithRv();
    /// The ad manager's hand-off once a next-day video's reward is earned.
    void ClaimWithVideo();
    void PlayAchieveSound();
    /// Restarts the not-available popup unless it is showing.
    void ShowVideoNotAvailable();
    /// Sends an analytics event; a failure of the service is logged.
    void SendLogs(const std::string& name);

    /// "HH:MM:SS" of the hours, minutes and seconds components of a remaining time (so a full
    /// day reads 00:00:00).
    static std::string countdown_text(double remaining_seconds);

  private:
    void UpdateUI();
    void UpdateTimer();
    bool IsEligibleToClaim();
    void OnStreakBroken();
    void ResetUI();
    void GenerateNewWeekRewards();
    void SaveWeeklyRewards();
    void LoadWeeklyRewards();
    void SaveClaimedHands();
    void LoadClaimedHands();
    engine::SpriteRef GetHandIcon(const std::string& handId) const;
    engine::Sequence CanClosePanel();

    /// The stored claim time, UTC seconds; nothing when absent or not readable.
    std::optional<std::int64_t> last_claim_time() const;
    // The countdown reads the claim time every frame: the text last parsed and what it gave, so
    // a frame compares instead of copying and parsing.
    mutable std::string parsed_claim_text_;
    mutable std::optional<std::int64_t> parsed_claim_time_;
    mutable const ClaimTimeCulture* parsed_claim_culture_ = nullptr;
    void store_claim_time(std::int64_t seconds);
    RewardCardUI* card(int index) const;
    void draw_cards(int claimed_before);
    /// The claim button offered: shown, interactable, its animation on, "Claim"; no video
    /// button, no panel countdown, "Claim Now" on the menu.
    void offer_claim();

    engine::SpriteRef hint_sprite_;
};

}  // namespace game
