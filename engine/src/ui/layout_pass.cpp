#include "ui/layout_pass.hpp"

#include <optional>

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

/// What the placing walk needs to know of an object, found in one look at its components.
struct Roles {
    RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    bool groups = false;
};

Roles roles_of(const GameObject& o) {
    Roles r;
    for (const auto& c : o.components()) {
        switch (c->layout_role()) {
            case LayoutRole::rect_transform:
                if (!r.rect) r.rect = static_cast<RectTransform*>(c.get());
                break;
            case LayoutRole::canvas:
                if (!r.canvas) r.canvas = static_cast<const Canvas*>(c.get());
                break;
            case LayoutRole::layout_group:
                r.groups = true;
                break;
            default:
                break;
        }
    }
    return r;
}

void fit_sizes(GameObject& o) {
    for (auto& ch : o.children())
        if (shown(*ch) && !own_pass(*ch)) fit_sizes(*ch);
    each<ContentSizeFitter, LayoutRole::size_fitter>(o, [](ContentSizeFitter& fitter) {
        if (usable(fitter)) fitter.fit();
    });
}

/// The rectangle `o` offers its children (what RectTransform::parent_rect gives them), when
/// its own parent's is `parent_rect` (null: not known, worked out from the hierarchy).
Rect offered_rect(const GameObject& o, const Roles& roles, const Rect* parent_rect) {
    if (roles.canvas) return canvas_rect_of(*roles.canvas);
    if (roles.rect) return parent_rect ? roles.rect->rect_within(*parent_rect) : roles.rect->rect();
    for (const auto& ch : o.children())
        if (shown(*ch) && RectTransform::of(*ch)) return RectTransform::of(*ch)->parent_rect();
    return {};
}

/// Top-down: each object's transform brought in line with its RectTransform, each group that
/// needs it laid out. The parent's rectangle is handed down, so no object works its parents'
/// rectangles out again.
void place(GameObject& o, bool force, const Rect* parent_rect) {
    const Roles roles = roles_of(o);
    if (roles.rect) {
        if (parent_rect)
            roles.rect->sync_transform(*parent_rect);
        else
            roles.rect->sync_transform();
    }
    if (roles.groups)
        each<LayoutGroup, LayoutRole::layout_group>(o, [force](LayoutGroup& group) {
            if (!usable(group)) return;
            // Moves made to the children since the last pass (an animation) count as changes.
            group.for_each_layout_child([](RectTransform& child) { child.sync_transform(); });
            if (force || group.needs_rebuild()) group.rebuild();
        });
    if (o.children().empty()) return;
    // Worked out only when a child has a RectTransform to place in it.
    std::optional<Rect> offered;
    for (auto& ch : o.children()) {
        if (!shown(*ch) || own_pass(*ch)) continue;
        if (!offered && RectTransform::of(*ch)) offered = offered_rect(o, roles, parent_rect);
        place(*ch, force, offered ? &*offered : nullptr);
    }
}

}  // namespace

void run_layout_pass(GameObject& root, bool force) {
    if (!shown(root)) return;
    // Most interfaces hold no fitter at all: then there is no need to look for one.
    if (ContentSizeFitter::any_exist()) fit_sizes(root);
    place(root, force, nullptr);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // Shown or not: code fills a list before showing it and reads its rectangles at once.
    GameObject& o = root.game_object();
    for (auto& ch : o.children())
        if (!own_pass(*ch)) fit_sizes(*ch);
    for (ContentSizeFitter* fitter : o.get_components<ContentSizeFitter>())
        if (usable(*fitter)) fitter->fit();
    place(o, true, nullptr);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& root) {
    for (LayoutGroup* group : root.game_object().get_components<LayoutGroup>()) group->mark_dirty();
    for (auto& ch : root.game_object().children())
        if (auto* rt = RectTransform::of(*ch)) MarkLayoutForRebuild(*rt);
}

}  // namespace engine
