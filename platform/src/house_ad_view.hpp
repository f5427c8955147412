#pragma once
// How the house ads look: cards in the game's colours that promote a chapter of levels or a hand
// of the collection, each with its "Ad" badge. Screen pixels, origin bottom-left.
#include "engine/math/vec.hpp"
#include "platform/house_ads.hpp"

namespace platform {

/// The full-screen ad's close button.
engine::Rect house_ad_close_button(engine::Vec2 screen);

void paint_house_banner(engine::OverlayPainter& painter, engine::Rect rect, int creative);
void paint_house_rectangle(engine::OverlayPainter& painter, engine::Rect rect, int creative);
void paint_house_full_screen(engine::OverlayPainter& painter,
                             const HouseAdNetwork::FullScreenView& view);

}  // namespace platform
