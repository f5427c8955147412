/*
 * Draws a reward into up to two slots and switches the card between its claimed and unclaimed
 * look. SetReward fills pictures and texts first, then ends in Claimed or ResetVisual, which
 * change tints, ticks and text visibility but no content. SetCurrentDayReward is a separate step
 * that belongs after SetReward, since drawing a claimed card hides the glows. Null-checking
 * helpers let a card lack parts.
 */
#include "calendar/reward_card_ui.hpp"

#include <algorithm>

#include "calendar/sprite_shown.hpp"

namespace game {

namespace {

void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

void enable(const engine::Ref<engine::Text>& text, bool on) {
    if (text) text->set_enabled(on);
}

void tint(const engine::Ref<engine::Image>& image, engine::Color color) {
    if (image) image->color = color;
}

void picture(const engine::Ref<engine::Image>& image, const engine::SpriteRef& sprite) {
    if (!image) return;
    show_sprite(*image, sprite);
    // SetReward switches the second image off for a reward without a bonus, so placing a picture
    // there has to switch it on again.
    image->set_enabled(true);
}

void label(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void RewardCardUI::describe(engine::TypeBuilder<RewardCardUI>& t) {
    t.setting("iconImage1", &RewardCardUI::iconImage1)
        .setting("rewardTxt1", &RewardCardUI::rewardTxt1)
        .setting("BgImage1", &RewardCardUI::BgImage1)
        .setting("Banner1", &RewardCardUI::Banner1)
        .setting("Tick1", &RewardCardUI::Tick1)
        .setting("Flare1", &RewardCardUI::Flare1)
        .setting("iconImage2", &RewardCardUI::iconImage2)
        .setting("rewardTxt2", &RewardCardUI::rewardTxt2)
        .setting("BgImage2", &RewardCardUI::BgImage2)
        .setting("Banner2", &RewardCardUI::Banner2)
        .setting("Tick2", &RewardCardUI::Tick2)
        .setting("Flare2", &RewardCardUI::Flare2)
        .setting("ClaimedColor", &RewardCardUI::ClaimedColor)
        .setting("BannerColor", &RewardCardUI::BannerColor)
        .setting("BannerDefColor", &RewardCardUI::BannerDefColor)
        .operation("Claimed", &RewardCardUI::Claimed)
        .operation("ResetVisual", &RewardCardUI::ResetVisual)
        .operation("SetCurrentDayReward", &RewardCardUI::SetCurrentDayReward);
}

std::string RewardCardUI::hint_text(int count) {
    return "HINT x" + std::to_string(std::max(count, 1));
}

void RewardCardUI::SetReward(const DailyReward& reward, const engine::SpriteRef& handSprite,
                             const engine::SpriteRef& hintIcon, bool isClaimed) {
    // The second slot is emptied before the fills below; done after them, this would wipe a hint
    // just placed there. The blank text matters later too, because ResetVisual enables rewardTxt2
    // even when the slot is empty.
    if (!reward.isBonusHand && !reward.isBonusHint) {
        if (iconImage2) iconImage2->set_enabled(false);
        label(rewardTxt2, "");
        show(Tick2, false);
    }

    // A hand takes the first slot ahead of a hint. Without a hand sprite the hint steps in, and if
    // neither can be drawn the slot keeps what it showed.
    if (reward.isHand && handSprite) {
        picture(iconImage1, handSprite);
        label(rewardTxt1, kHandText);
    } else if (reward.isHint && hintIcon) {
        picture(iconImage1, hintIcon);
        label(rewardTxt1, hint_text(reward.hintCount));
    }

    // The hint also goes to the second slot, so a hand with 2 hints shows HAND and HINT x2. A card
    // without iconImage2 skips this.
    if (reward.isHint && hintIcon && iconImage2) {
        picture(iconImage2, hintIcon);
        label(rewardTxt2, hint_text(reward.hintCount));
    }

    // Comes after the hint so that a bonus replaces it in the second slot.
    if (reward.isBonusHand && handSprite) {
        picture(iconImage2, handSprite);
        label(rewardTxt2, kHandText);
    } else if (reward.isBonusHint && hintIcon) {
        picture(iconImage2, hintIcon);
        label(rewardTxt2, hint_text(reward.bonusHintCount));
    }

    if (isClaimed)
        Claimed();
    else
        ResetVisual();
}

void RewardCardUI::Claimed() {
    tint(BgImage1, ClaimedColor);
    tint(Banner1, BannerColor);
    show(Tick1, true);
    // The text is disabled, not emptied, so its content can still be read and ResetVisual can
    // bring it back.
    enable(rewardTxt1, false);
    tint(BgImage2, ClaimedColor);
    tint(Banner2, BannerColor);
    show(Tick2, true);
    enable(rewardTxt2, false);
    show(Flare1, false);
    show(Flare2, false);
}

void RewardCardUI::ResetVisual() {
    tint(BgImage1, {1, 1, 1, 1});
    tint(Banner1, BannerDefColor);
    tint(BgImage2, {1, 1, 1, 1});
    tint(Banner2, BannerDefColor);
    show(Tick1, false);
    enable(rewardTxt1, true);
    show(Tick2, false);
    enable(rewardTxt2, true);
}

void RewardCardUI::SetCurrentDayReward() {
    show(Flare1, true);
    show(Flare2, true);
}

}  // namespace game
