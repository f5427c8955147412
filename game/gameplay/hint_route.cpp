/*
 * Lays a row of dots along a stored route and shows them for a limited time. Show creates the dots
 * on first use, activates them and sets the countdown left_; Update runs it down, fades the dots
 * and hides them at the end. The dots are kept for the next Show, so later changes to the points
 * or spacing do not move them.
 */
#include "gameplay/hint_route.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

void HintRoute::describe(engine::TypeBuilder<HintRoute>& t) {
    t.setting("points", &HintRoute::points)
        .setting("DotSpacing", &HintRoute::DotSpacing)
        .setting("DotSize", &HintRoute::DotSize)
        .setting("Seconds", &HintRoute::Seconds)
        .setting("color", &HintRoute::color)
        .setting("sortingOrder", &HintRoute::sortingOrder)
        .state("dots", [](const HintRoute& h) { return static_cast<int>(h.dots_.size()); })
        .state("showing", [](const HintRoute& h) { return h.showing(); })
        .operation("Show", &HintRoute::Show);
}

// Walks the route leg by leg, carrying the leftover length round corners. With spacing 1 and
// points (0,0), (2.5,0), (2.5,1), the first leg gives dots at x = 0, 1 and 2 and carries 0.5, so
// the next falls at (2.5,0.5); the goal is 0.5 away, more than 0.25, and gets its own dot.
std::vector<engine::Vec3> HintRoute::dot_positions(const std::vector<engine::Vec3>& route,
                                                   float spacing) {
    std::vector<engine::Vec3> dots;
    if (route.empty()) return dots;
    dots.push_back(route.front());
    // A spacing of zero would never advance the walk, so only the first dot is returned.
    if (!(spacing > 0.0f)) return dots;
    float carried = 0.0f;  // length walked since the last dot
    for (std::size_t i = 1; i < route.size(); ++i) {
        const engine::Vec3 a = route[i - 1], b = route[i];
        const float length = engine::Vec3::distance(a, b);
        float at = spacing - carried;
        for (; at <= length; at += spacing) {
            const float t = at / length;
            dots.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
        }
        carried = length - (at - spacing);
    }
    // The goal end always gets its dot, unless the walk just put one there.
    if (engine::Vec3::distance(dots.back(), route.back()) > spacing * 0.25f)
        dots.push_back(route.back());
    return dots;
}

void HintRoute::Show() {
    if (points.size() < 2) {
        engine::log::info("HintRoute on '{}': this level has no route to show",
                          game_object().path());
        return;
    }
    if (!laid_) lay_dots();
    for (const auto& dot : dots_)
        if (dot) dot->game_object().set_active(true);
    // Pressing again during the display restarts the full time and undoes any fade.
    left_ = Seconds;
    set_alpha(color.a);
}

void HintRoute::Update() {
    if (left_ <= 0.0f) return;
    left_ -= engine::time().delta_time();
    if (left_ <= 0.0f) {
        for (const auto& dot : dots_)
            if (dot) dot->game_object().set_active(false);
        return;
    }
    // Alpha stays at color.a until one second is left; with 0.7 and 0.5 s to go it is 0.35.
    set_alpha(color.a * std::min(left_, 1.0f));
}

void HintRoute::lay_dots() {
    laid_ = true;
    const auto centres = dot_positions(points, DotSpacing);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        engine::GameObject& dot = game_object().create_child("Dot" + std::to_string(i));
        dot.transform().set_position(centres[i]);
        // The scale is local to this object, while the position above is set in world space.
        dot.transform().set_local_scale({DotSize, DotSize, 1.0f});
        auto& sprite = dot.add_component<engine::SpriteRenderer>();
        sprite.sortingOrder = sortingOrder;
        sprite.color = color;
        sprite.set_sprite_path("builtin:Circle");
        dots_.emplace_back(&sprite);
    }
}

void HintRoute::set_alpha(float alpha) {
    for (const auto& dot : dots_)
        if (dot) dot->color.a = alpha;
}


}  // namespace game
