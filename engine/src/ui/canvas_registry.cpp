/*
 * Holds the registered canvases and hands out a sorted list of those that can be drawn.
 * Registering and unregistering only edit the set and raise dirty_; the sorting waits until
 * in_draw_order is called, which compares the cached list with the live canvases and rebuilds it
 * on a difference. The pointers are raw and not owned, so a canvas has to be removed before it
 * dies.
 */
#include "ui/canvas_registry.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {
namespace {

bool shown(const GameObject& o) {
    return o.active_self() && !o.destroy_pending();
}

bool listed(const Canvas& canvas) {
    return canvas.enabled() && !canvas.destroy_pending() && canvas.is_active_and_enabled();
}

/// Hierarchy order: the registered canvases met walking the shown objects depth first.
void walk(GameObject& o, const std::vector<Canvas*>& enabled, std::vector<Canvas*>& out) {
    // A hidden object ends the walk here, so canvases below it are left out too, whatever their
    // own state.
    if (!shown(o)) return;
    for (const auto& c : o.components())
        if (c->layout_role() == LayoutRole::canvas)
            if (auto* canvas = static_cast<Canvas*>(c.get());
                listed(*canvas) &&
                std::find(enabled.begin(), enabled.end(), canvas) != enabled.end())
                out.push_back(canvas);
    for (const auto& child : o.children()) walk(*child, enabled, out);
}

}  // namespace

CanvasRegistry* CanvasRegistry::current() {
    return Runtime::has_current() ? &of(Runtime::current()) : nullptr;
}

CanvasRegistry& CanvasRegistry::of(Runtime& rt) {
    if (auto* registry = rt.service<CanvasRegistry>()) return *registry;
    return rt.set_service(std::make_shared<CanvasRegistry>());
}

void CanvasRegistry::add(Canvas& canvas) {
    if (std::find(enabled_.begin(), enabled_.end(), &canvas) == enabled_.end())
        enabled_.push_back(&canvas);
    dirty_ = true;
}

void CanvasRegistry::remove(Canvas& canvas) {
    std::erase(enabled_, &canvas);
    dirty_ = true;
}

void CanvasRegistry::rebuild(Runtime& rt) {
    // A list someone still holds is theirs: the new order goes into a list of its own.
    if (!ordered_ || ordered_.use_count() > 1) ordered_ = std::make_shared<std::vector<Canvas*>>();
    std::vector<Canvas*>& ordered = *ordered_;
    ordered.clear();
    // The persistent scene is walked first, so on equal sortingOrder its canvases come before
    // those of the active scene.
    for (Scene* scene : {&rt.persistent_scene(), rt.scenes().active()})
        if (scene)
            for (const auto& root : scene->roots()) walk(*root, enabled_, ordered);
    // Stability keeps the walk order for ties: A, B, C with orders 1, 0, 1 become B, A, C.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    orders_.resize(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) orders_[i] = ordered[i]->sortingOrder;
    dirty_ = false;
}

CanvasRegistry::List CanvasRegistry::in_draw_order(Runtime& rt) {
    // With dirty_ already set the old list is not looked at, since a removed canvas may be gone
    // and its pointer there must not be read.
    if (!dirty_ && ordered_) {
        // A canvas on its way out, or an order changed in code, since the last sort.
        const std::vector<Canvas*>& ordered = *ordered_;
        for (std::size_t i = 0; i < ordered.size() && !dirty_; ++i)
            dirty_ = !listed(*ordered[i]) || orders_[i] != ordered[i]->sortingOrder;
    }
    if (dirty_ || !ordered_) rebuild(rt);
    return ordered_;
}

}  // namespace engine
