/*
 * Paints the house ads onto the overlay from the rectangle or view it is handed, keeping no state
 * of its own. Each painter picks an entry of kCreatives by number and lays out picture, texts and
 * badge mostly as fractions of its area, so the ad scales with the screen. Backgrounds are drawn
 * first because later draws go over them. The full-screen painter also shows the reward's progress
 * and either the close button or the countdown to it.
 */
#include "house_ad_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/overlay.hpp"
#include "engine/render/resources.hpp"

namespace platform {
namespace {

engine::Color hex(unsigned rgba) {
    return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f,
            static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgba & 0xff) / 255.0f};
}

// Colours are 0xRRGGBBAA, as hex() reads them; this one's alpha of 0xe8 lets a little of the game
// through.
constexpr unsigned kShade = 0x0b1220e8;
constexpr unsigned kPanel = 0x2d3a56ff;
constexpr unsigned kDeep = 0x1b2436ff;
constexpr unsigned kGold = 0xf2c14eff;
constexpr unsigned kInk = 0x1a202cff;
constexpr unsigned kPale = 0xcbd5e0ff;
constexpr unsigned kWhite = 0xffffffff;
constexpr unsigned kGreen = 0x48bb78ff;

// What the house ads promote: the game's own chapters and hands.
struct Creative {
    const char* title;
    const char* line;
    const char* picture;
    unsigned accent;
};
constexpr std::array<Creative, 4> kCreatives = {{
    {"Chapter 2: Twisting Caves", "Levels 16 to 30 are waiting", "Level/goal_gem", 0x4299e1ff},
    {"Meet the Golden Glove", "A new hand in the collection", "OpenHands/epic_1", 0xed8936ff},
    {"Chapter 5: The Saw Mill", "Levels 61 to 75: mind the blades", "Level/hazard_saw", 0x9f7aeaff},
    {"Quick Hands", "Six fast hands to collect", "OpenHands/quick_3", 0x48bb78ff},
}};

// Wraps a running number round the table: with four entries, 5 gives entry 1 and 6 gives entry 2.
// The absolute value comes first because a negative number cast to size_t would become a huge one.
const Creative& creative_of(int index) {
    return kCreatives[static_cast<std::size_t>(std::abs(index)) % kCreatives.size()];
}

const engine::Sprite* sprite(const char* path) {
    // Resources keeps each picture once; the shared pointer it returns lives on there.
    return engine::Resources::LoadSprite(path).get();
}

// `at` is the lower-left corner, and the width follows from the height: 50 high gives 80 wide,
// with the letters centred 40 across and 25 up.
void badge(engine::OverlayPainter& p, engine::Vec2 at, float height) {
    const float w = height * 1.6f;
    p.draw_image(sprite("UI/button"), {at.x, at.y, w, height}, 0, hex(kGold));
    p.draw_text("Ad", {at.x + w / 2, at.y + height / 2}, height * 0.62f, hex(kInk),
                engine::TextAlignment::Center);
}

}  // namespace

// Sits in the top right corner, since y grows upwards. Size and margin come from the width alone:
// a 1000 x 2000 screen gives a 130 square at (830, 1830). The painter and the press test in
// HouseAdNetwork::frame() both call this, so the drawn button and the pressable area stay the
// same.
engine::Rect house_ad_close_button(engine::Vec2 screen) {
    const float size = screen.x * 0.13f;
    return {screen.x - size - screen.x * 0.04f, screen.y - size - screen.x * 0.04f, size, size};
}

void paint_house_banner(engine::OverlayPainter& p, engine::Rect r, int creative) {
    // Offset by 1 here and by 2 in the rectangle, so one number picks different entries in the two
    // formats.
    const Creative& c = creative_of(creative + 1);
    p.draw_image(nullptr, r, 0, hex(kDeep));
    p.draw_image(nullptr, {r.x, r.y + r.h - 3, r.w, 3}, 0, hex(c.accent));
    // Positions follow the banner's height: at 160 high the icon is 124.8 square and starts 80
    // from the left, and the texts start at 244.8.
    const float icon = r.h * 0.78f;
    p.draw_image(sprite(c.picture), {r.x + r.h * 0.5f, r.y + (r.h - icon) / 2, icon, icon}, 0,
                 hex(kWhite));
    const float text_x = r.x + r.h * 0.5f + icon + r.h * 0.25f;
    p.draw_text(c.title, {text_x, r.y + r.h * 0.64f}, r.h * 0.27f, hex(kGold),
                engine::TextAlignment::Left);
    p.draw_text(c.line, {text_x, r.y + r.h * 0.3f}, r.h * 0.2f, hex(kPale),
                engine::TextAlignment::Left);
    // The badge is 0.3 x 1.6 = 0.48 of the height wide and starts 0.62 in from the right, which
    // leaves 0.14 free at the edge.
    badge(p, {r.x + r.w - r.h * 0.62f, r.y + r.h - r.h * 0.36f}, r.h * 0.3f);
}

void paint_house_rectangle(engine::OverlayPainter& p, engine::Rect r, int creative) {
    const Creative& c = creative_of(creative + 2);
    p.draw_image(sprite("UI/panel"), r, 0, hex(kPanel));
    p.draw_image(nullptr, {r.x + r.w * 0.06f, r.y + r.h - r.h * 0.05f, r.w * 0.88f, 3}, 0,
                 hex(c.accent));
    // Placed at 0.3, the picture reaches up to 0.76 of the height, between the line at 0.17 and
    // the title at 0.88.
    const float pic = r.h * 0.46f;
    p.draw_image(sprite(c.picture), {r.x + (r.w - pic) / 2, r.y + r.h * 0.3f, pic, pic}, 0,
                 hex(kWhite));
    p.draw_text(c.title, {r.x + r.w / 2, r.y + r.h * 0.88f}, r.h * 0.085f, hex(kGold),
                engine::TextAlignment::Center);
    p.draw_text(c.line, {r.x + r.w / 2, r.y + r.h * 0.17f}, r.h * 0.058f, hex(kPale),
                engine::TextAlignment::Center);
    badge(p, {r.x + r.w * 0.05f, r.y + r.h * 0.04f}, r.h * 0.09f);
}

void paint_house_full_screen(engine::OverlayPainter& p, const HouseAdNetwork::FullScreenView& v) {
    const engine::Vec2 s = p.screen_size();
    const Creative& c = creative_of(v.creative);
    p.draw_image(nullptr, {0, 0, s.x, s.y}, 0, hex(kShade));

    // Centred: 7% of the width stays free on either side and 20% of the height above and below.
    const engine::Rect card{s.x * 0.07f, s.y * 0.2f, s.x * 0.86f, s.y * 0.6f};
    p.draw_image(sprite("UI/panel"), card, 0, hex(kPanel));
    p.draw_image(nullptr, {card.x + card.w * 0.08f, card.y + card.h * 0.8f, card.w * 0.84f, 4}, 0,
                 hex(c.accent));
    badge(p, {card.x + card.w * 0.06f, card.y + card.h - card.h * 0.1f}, card.h * 0.055f);
    p.draw_text(v.kind == HouseAdKind::app_open ? "Welcome back to Grabline" : "Grabline",
                {card.x + card.w / 2, card.y + card.h * 0.87f}, card.h * 0.05f, hex(kPale),
                engine::TextAlignment::Center);
    p.draw_text(c.title, {card.x + card.w / 2, card.y + card.h * 0.74f}, card.h * 0.052f,
                hex(kGold), engine::TextAlignment::Center);
    // Sized from the card's width but placed by its height: on a 1000 x 2000 screen the card is
    // 860 x 1200 and the picture spans 312 to 742, below the title at 888.
    const float pic = card.w * 0.5f;
    p.draw_image(sprite(c.picture),
                 {card.x + (card.w - pic) / 2, card.y + card.h * 0.26f, pic, pic}, 0, hex(kWhite));
    p.draw_text(c.line, {card.x + card.w / 2, card.y + card.h * 0.2f}, card.h * 0.045f, hex(kPale),
                engine::TextAlignment::Center);

    // Clamped because an ad may stay up past its length. Rounding up makes 17.7 s left read 18, so
    // 0 appears only once the length is over.
    const double left = std::max(0.0, v.length - v.elapsed);
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
    if (v.kind == HouseAdKind::rewarded) {
        // The video's progress, and what closing now would cost.
        const engine::Rect bar{card.x + card.w * 0.1f, card.y + card.h * 0.07f, card.w * 0.8f,
                               card.h * 0.035f};
        // A zero length counts as finished, which avoids dividing by zero; otherwise 12 s of 30
        // fill 0.4 of the bar.
        const float done =
            v.length > 0 ? static_cast<float>(std::min(1.0, v.elapsed / v.length)) : 1.0f;
        p.draw_image(sprite("UI/bar"), bar, 0, hex(kDeep));
        p.draw_image(sprite("UI/bar"), bar, 0, hex(kGreen), done);
        p.draw_text(v.rewarded ? "Reward earned!" : "Reward in " + seconds + " s",
                    {card.x + card.w / 2, card.y + card.h * 0.13f}, card.h * 0.042f,
                    hex(v.rewarded ? kGreen : kWhite), engine::TextAlignment::Center);
    }
    const engine::Rect button = house_ad_close_button(s);
    if (v.may_close) {
        p.draw_image(sprite("UI/round_button"), button, 0, hex(kGold));
        const float inset = button.w * 0.25f;
        p.draw_image(
            sprite("UI/icon_close"),
            {button.x + inset, button.y + inset, button.w - 2 * inset, button.h - 2 * inset}, 0,
            hex(kInk));
        // Reached when close_after runs out before the length does: the ad can be closed, but the
        // reward is not earned yet.
        if (v.kind == HouseAdKind::rewarded && !v.rewarded)
            p.draw_text("Close: no reward", {button.x - button.w * 0.2f, button.y + button.h / 2},
                        button.h * 0.3f, hex(kPale), engine::TextAlignment::Right);
    } else {
        // The countdown until the ad may be closed.
        const std::string close_in = std::to_string(static_cast<int>(std::ceil(v.close_in)));
        p.draw_image(sprite("UI/round_button"), button, 0, hex(kDeep));
        // Rounded up, so the count still reads 1 in the last moments before the close button takes
        // its place.
        p.draw_text(close_in, {button.x + button.w / 2, button.y + button.h / 2}, button.h * 0.45f,
                    hex(kWhite), engine::TextAlignment::Center);
    }
}

}  // namespace platform
