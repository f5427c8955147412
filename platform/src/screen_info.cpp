#include "platform/screen_info.hpp"

#include <optional>

#include "engine/core/log.hpp"
#include "engine/render/screen.hpp"
#include "platform/ads.hpp"

namespace platform {
namespace {

// Set by the app once at start (and by tests); read on the main thread.
std::optional<engine::Rect> g_safe_area;
bool g_mobile = false;

}  // namespace

int ScreenInfo::width() {
    return engine::Screen::width();
}

int ScreenInfo::height() {
    return engine::Screen::height();
}

ScreenOrientation ScreenInfo::orientation() {
    return height() >= width() ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

engine::Rect ScreenInfo::safe_area() {
    engine::Rect area =
        g_safe_area ? *g_safe_area
                    : engine::Rect{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    // A shown bottom banner takes its band off the bottom, so no canvas puts a button under it.
    if (const AdNetwork* ads = AdNetwork::installed()) {
        const float banner = ads->bottom_banner_height();
        const float top = area.y + area.h;
        if (banner > area.y && banner < top) {
            area.y = banner;
            area.h = top - banner;
        }
    }
    return area;
}

void ScreenInfo::set_safe_area(engine::Rect area) {
    if (!(area.w > 0) || !(area.h > 0)) {
        engine::log::error("safe area {},{},{},{} refused: its width and height must be positive",
                           area.x, area.y, area.w, area.h);
        return;
    }
    g_safe_area = area;
}

void ScreenInfo::clear_safe_area() {
    g_safe_area.reset();
}

bool ScreenInfo::is_mobile() {
    return g_mobile;
}

void ScreenInfo::set_mobile(bool mobile) {
    g_mobile = mobile;
}

const char* orientation_name(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::Portrait ? "Portrait" : "Landscape";
}

}  // namespace platform
