#include "ui/layout_pass.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

bool shown(const GameObject& o) {
    return o.active_self() && !o.destroy_pending();
}

bool usable(const Component& c) {
    return c.enabled() && !c.destroy_pending();
}

bool has_role(const GameObject& o, LayoutRole role) {
    for (const auto& c : o.components())
        if (c->layout_role() == role) return true;
    return false;
}

bool own_pass(const GameObject& child) {
    return has_role(child, LayoutRole::canvas);
}

/// Calls `fn` with each component of `o` that is a T (of that role), in order, without making a
/// list or a dynamic_cast: this runs for every interface object every frame.
template <typename T, LayoutRole role, typename Fn>
void each(const GameObject& o, Fn&& fn) {
    for (const auto& c : o.components())
        if (c->layout_role() == role) fn(static_cast<T&>(*c));
}

void fit_sizes(GameObject& o) {
    for (auto& ch : o.children())
        if (shown(*ch) && !own_pass(*ch)) fit_sizes(*ch);
    each<ContentSizeFitter, LayoutRole::size_fitter>(o, [](ContentSizeFitter& fitter) {
        if (usable(fitter)) fitter.fit();
    });
}

void place(GameObject& o, bool force) {
    if (auto* rt = RectTransform::of(o)) rt->sync_transform();
    each<LayoutGroup, LayoutRole::layout_group>(o, [force](LayoutGroup& group) {
        if (!usable(group)) return;
        // Moves made to the children since the last pass (an animation) count as changes.
        for (RectTransform* child : group.layout_children()) child->sync_transform();
        if (force || group.needs_rebuild()) group.rebuild();
    });
    for (auto& ch : o.children())
        if (shown(*ch) && !own_pass(*ch)) place(*ch, force);
}

}  // namespace

void run_layout_pass(GameObject& root, bool force) {
    if (!shown(root)) return;
    fit_sizes(root);
    place(root, force);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // Shown or not: code fills a list before showing it and reads its rectangles at once.
    GameObject& o = root.game_object();
    for (auto& ch : o.children())
        if (!own_pass(*ch)) fit_sizes(*ch);
    for (ContentSizeFitter* fitter : o.get_components<ContentSizeFitter>())
        if (usable(*fitter)) fitter->fit();
    place(o, true);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& root) {
    for (LayoutGroup* group : root.game_object().get_components<LayoutGroup>()) group->mark_dirty();
    for (auto& ch : root.game_object().children())
        if (auto* rt = RectTransform::of(*ch)) MarkLayoutForRebuild(*rt);
}

}  // namespace engine
