// The day cards: what a reward shows in one slot or two, the claimed and unclaimed looks, the
// glow of today's card, and the simple card view.
#include <gtest/gtest.h>

#include <string>

#include "calendar/day_card.hpp"
#include "calendar_rig.hpp"

namespace game::test {
namespace {

// Fills day cards with rewards and checks the pictures, texts, tints, ticks and glow that result.
// SetReward() takes the reward, the two pictures and the claimed flag, and decides what each slot
// shows; SetCurrentDayReward() lights the glow, and ResetVisual() returns a card to its unclaimed
// look. The fixture supplies a scene, a parent object and two shared sprites, and most cards come
// from make_card() with one slot or two. The last tests leave parts unset, which the cards have to
// accept.
struct RewardCard : ::testing::Test {
    engine::Runtime rt{3};
    engine::GameObject* root = nullptr;
    engine::SpriteRef hand =
        std::make_shared<engine::Sprite>("OpenHands/hand_5", engine::Vec2{100, 100});
    engine::SpriteRef hint =
        std::make_shared<engine::Sprite>("UI/daily_hint", engine::Vec2{100, 100});

    RewardCard() {
        rt.activate_scene(std::make_unique<engine::Scene>("MainMenu", 1));
        root = &rt.scenes().active()->create_object("Cards");
    }
    // Gives each reason for an empty picture its own text: no slot on the card, an image switched
    // off, or an image that is on but has no sprite. A failing row then tells which one it was.
    static std::string path(const engine::Image* image) {
        if (!image) return "(no slot)";
        if (!image->enabled()) return "(off)";
        return image->sprite() ? image->sprite()->path() : "(none)";
    }
};

DailyReward hints(int count) {
    DailyReward r;
    r.isHint = true;
    r.hintCount = count;
    return r;
}

// The first slot takes the hand if it has a picture, otherwise the hints; the second takes a bonus
// part, or else the hints. A reward of hints alone therefore fills both slots of a two-slot card.
// A count of 0 is shown as "HINT x1", and a hand day without a picture leaves the slot's text
// untouched.
TEST_F(RewardCard, ARewardShowsItsPartsInTheSlotsTheCardHas) {
    DailyReward hand_day;
    hand_day.isHand = true;
    hand_day.handId = "hand_5";
    DailyReward seventh = hints(2);
    seventh.isHand = true;
    seventh.handId = "hand_5";
    DailyReward extra = hints(2);
    extra.isBonusHint = true;
    extra.bonusHintCount = 3;
    DailyReward second_hand = hints(1);
    second_hand.isBonusHand = true;
    second_hand.bonusHandId = "hand_5";

    const struct {
        const char* name;
        DailyReward reward;
        bool two_slots;
        bool with_hand_picture;
        const char* icon1;
        const char* text1;
        const char* icon2;
        const char* text2;
    } cases[] = {
        {"hint day, zero hints", hints(0), false, true, "UI/daily_hint", "HINT x1", "(no slot)",
         ""},
        {"hint day", hints(2), false, true, "UI/daily_hint", "HINT x2", "(no slot)", ""},
        {"hand day", hand_day, false, true, "OpenHands/hand_5", "HAND", "(no slot)", ""},
        {"hand day, no picture", hand_day, false, false, "(none)", "before", "(no slot)", ""},
        {"day 7, one slot", seventh, false, true, "OpenHands/hand_5", "HAND", "(no slot)", ""},
        {"day 7, two slots", seventh, true, true, "OpenHands/hand_5", "HAND", "UI/daily_hint",
         "HINT x2"},
        {"day 7 without a picture: hints first", seventh, true, false, "UI/daily_hint", "HINT x2",
         "UI/daily_hint", "HINT x2"},
        {"extra hints", extra, true, true, "UI/daily_hint", "HINT x2", "UI/daily_hint", "HINT x3"},
        {"second hand", second_hand, true, true, "UI/daily_hint", "HINT x1", "OpenHands/hand_5",
         "HAND"},
        {"hint day on two slots", hints(2), true, true, "UI/daily_hint", "HINT x2", "UI/daily_hint",
         "HINT x2"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardParts p = make_card(*root, "Card" + std::to_string(n++), c.two_slots);
        // A marker text, so that a slot SetReward() skips can be told apart from one it writes.
        p.text1->text = "before";
        if (p.text2) p.text2->text = "before";
        p.card->SetReward(c.reward, c.with_hand_picture ? hand : nullptr, hint, false);
        EXPECT_EQ(path(p.icon1), c.icon1);
        EXPECT_EQ(p.text1->text, c.text1);
        EXPECT_EQ(path(p.icon2), c.icon2);
        // A card without a second text compares as an empty string, matching the one-slot rows.
        EXPECT_EQ(p.text2 ? p.text2->text : std::string(), c.text2);
    }
}

TEST_F(RewardCard, ClaimedTintsTicksAndHidesTextAndGlowAndResetUndoesAllButTheGlow) {
    CardParts p = make_card(*root, "Card", true);
    p.card->SetReward(hints(2), hand, hint, false);
    EXPECT_EQ(p.bg1->color, (engine::Color{1, 1, 1, 1}));
    // BannerDefColor is the unclaimed tint and BannerColor the claimed one.
    EXPECT_EQ(p.banner1->color, p.card->BannerDefColor);
    EXPECT_FALSE(p.tick1->active_self());
    EXPECT_TRUE(p.text1->enabled());

    p.card->SetCurrentDayReward();
    EXPECT_TRUE(p.flare1->active_self());
    p.card->ResetVisual();
    // ResetVisual() must leave the glow alone, or resetting a card after it was marked as today's
    // would put it out.
    EXPECT_TRUE(p.flare1->active_self()) << "a reset keeps today's glow";

    p.card->SetReward(hints(2), hand, hint, true);
    EXPECT_EQ(p.bg1->color, p.card->ClaimedColor);
    EXPECT_EQ(p.banner1->color, p.card->BannerColor);
    EXPECT_TRUE(p.tick1->active_self());
    EXPECT_TRUE(p.tick2->active_self());
    EXPECT_FALSE(p.text1->enabled());
    EXPECT_FALSE(p.text2->enabled());
    EXPECT_FALSE(p.flare1->active_self()) << "only a claim puts the glow out";

    // The same card goes from claimed back to unclaimed, so ticks, texts and tint must be actively
    // restored; a SetReward() that only applied the claimed look would leave them behind.
    p.card->SetReward(hints(2), hand, hint, false);
    EXPECT_FALSE(p.tick1->active_self());
    EXPECT_FALSE(p.tick2->active_self());
    EXPECT_TRUE(p.text1->enabled());
    EXPECT_EQ(p.text1->text, "HINT x2");
    EXPECT_EQ(p.bg1->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(RewardCard, ACardWithOnlyItsPictureAndTextWorks) {
    auto& card = root->create_child("Bare").add_component<RewardCardUI>();
    auto& icon = root->create_child("Icon").add_component<engine::Image>();
    auto& text = root->create_child("Text").add_component<engine::Text>();
    card.iconImage1 = &icon;
    card.rewardTxt1 = &text;
    // Background, banner, tick, glow and second slot are all unset here, so SetReward() and the
    // two calls below must check each part before using it.
    card.SetReward(hints(3), hand, hint, true);
    EXPECT_FALSE(text.enabled());
    card.SetCurrentDayReward();
    card.ResetVisual();
    EXPECT_TRUE(text.enabled());
    // The text was written while the claimed look hid it, so the reset only has to show it again.
    EXPECT_EQ(text.text, "HINT x3");
}

TEST_F(RewardCard, ADayCardSetsWhatItHasAndLeavesItsTitle) {
    auto& card = root->create_child("Day").add_component<DayCard>();
    auto& title = root->create_child("Title").add_component<engine::Text>();
    title.text = "DAY 3";
    card.title = &title;
    // Called before either part is assigned: Set() has to skip missing parts instead of using
    // them.
    card.Set(hint, "HINT x2");  // no icon, no footer: nothing to do
    auto& icon = root->create_child("Icon").add_component<engine::Image>();
    auto& footer = root->create_child("Footer").add_component<engine::Text>();
    card.icon = &icon;
    card.footer = &footer;
    card.Set(hint, "HINT x2");
    EXPECT_EQ(icon.sprite(), hint);
    EXPECT_EQ(footer.text, "HINT x2");
    // Set() writes the icon and the footer only; the title keeps what its owner gave it.
    EXPECT_EQ(title.text, "DAY 3");
}

}  // namespace
}  // namespace game::test
