#include "engine/render/camera.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/screen.hpp"
#include "render/components/main_camera.hpp"

namespace engine {
namespace {
int g_screen_w = 540;
int g_screen_h = 960;

Camera* find_main(GameObject& o) {
    if (!o.active_self()) return nullptr;
    if (o.compare_tag("MainCamera"))
        if (auto* c = o.get_component<Camera>(); c && c->enabled()) return c;
    for (auto& ch : o.children())
        if (auto* c = find_main(*ch)) return c;
    return nullptr;
}
}  // namespace

int Screen::width() {
    return g_screen_w;
}
int Screen::height() {
    return g_screen_h;
}
void Screen::set_size(int w, int h) {
    if (w > 0 && h > 0) {
        g_screen_w = w;
        g_screen_h = h;
    }
}

namespace render {
Camera* find_main_camera(std::span<Scene* const> scenes) {
    for (Scene* s : scenes) {
        if (!s) continue;
        for (auto& r : s->roots())
            if (auto* c = find_main(*r)) return c;
    }
    return nullptr;
}
}  // namespace render

Camera* Camera::main() {
    if (!Runtime::has_current()) return nullptr;
    return render::find_main_camera(Runtime::current().running_scenes());
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}
int Camera::pixelWidth() const {
    return Screen::width();
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = transform().position();
    const float half_h = orthographicSize;
    const float half_w = orthographicSize * aspect();
    // A point far off the screen (a script's point beyond the world's float range) must not
    // carry the hand to infinity: it is held within one view's width and height beyond each
    // edge, which leaves room for a drag captured a little past the window's edge.
    constexpr float kReach = 3.0f;  // the view spans -1..1
    const auto on_view = [](float n) {
        return n >= -kReach ? (n <= kReach ? n : kReach) : -kReach;
    };
    const float nx = on_view(screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f);
    const float ny = on_view(screen.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f);
    return {eye.x + nx * half_w, eye.y + ny * half_h, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 eye = transform().position();
    const float half_h = orthographicSize;
    const float half_w = orthographicSize * aspect();
    const float nx = (world.x - eye.x) / half_w;
    const float ny = (world.y - eye.y) / half_h;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ny + 1.0f) * 0.5f * static_cast<float>(Screen::height()), world.z - eye.z};
}

}  // namespace engine
