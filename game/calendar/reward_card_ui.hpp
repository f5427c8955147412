#pragma once
// One day card of the calendar: the reward's picture and text in one slot or two, a check mark
// once the day is claimed, and a glow on the day that can be claimed now. Every part but the
// first slot's picture and text is optional. The calendar reads the pictures and texts back to
// fill its reward panel, so they hold what the card showed last.
#include <string>

#include "calendar/daily_reward.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/image.hpp"

namespace game {

class RewardCardUI : public engine::Component {
  public:
    engine::Ref<engine::Image> iconImage1;
    engine::Ref<engine::Text> rewardTxt1;
    engine::Ref<engine::Image> BgImage1;
    engine::Ref<engine::Image> Banner1;
    engine::Ref<engine::GameObject> Tick1;
    engine::Ref<engine::GameObject> Flare1;
    engine::Ref<engine::Image> iconImage2;
    engine::Ref<engine::Text> rewardTxt2;
    engine::Ref<engine::Image> BgImage2;
    engine::Ref<engine::Image> Banner2;
    engine::Ref<engine::GameObject> Tick2;
    engine::Ref<engine::GameObject> Flare2;
    /// Background tint of a claimed card.
    engine::Color ClaimedColor{0.6f, 0.6f, 0.6f, 1};
    /// Banner tint of a claimed card.
    engine::Color BannerColor{0.5f, 0.5f, 0.5f, 1};
    /// Banner tint of an unclaimed card.
    engine::Color BannerDefColor{1, 1, 1, 1};

    static void describe(engine::TypeBuilder<RewardCardUI>& t);

    /// "HINT x{count}", never below HINT x1.
    static std::string hint_text(int count);
    static constexpr const char* kHandText = "HAND";

    /// Draws `reward`: a hand with `handSprite`, hints with `hintIcon` (either may be none),
    /// then claimed or unclaimed.
    void SetReward(const DailyReward& reward, const engine::SpriteRef& handSprite,
                   const engine::SpriteRef& hintIcon, bool isClaimed);
    /// Claimed tints, check marks shown, texts and glows hidden.
    void Claimed();
    /// Unclaimed tints, check marks hidden, texts shown; the glows stay as they are.
    void ResetVisual();
    /// Shows the glows: the day that can be claimed now.
    void SetCurrentDayReward();
};

}  // namespace game
