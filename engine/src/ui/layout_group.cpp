/*
 * Shared base of the layout groups: decides which children take part, when a new layout is due,
 * and how a child is written into place. needs_rebuild compares a fresh fingerprint of the inputs
 * with the one stored by the last rebuild; rebuild takes the padded area, lets the subclass's
 * place arrange the children, and stores the new fingerprint. Subclasses position children through
 * put, with coordinates in the group's rectangle where y grows upwards. Reading and writing the
 * padding setting is also done here.
 */
#include "engine/ui/layout_group.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

float edge(const nlohmann::json& j, const char* name) {
    // A missing edge counts as 0, so an object may name just the edges it needs.
    if (!j.contains(name)) return 0;
    const nlohmann::json& v = j.at(name);
    if (!v.is_number())
        throw FieldError(std::string("\"") + name + "\": expected a number, got " + v.dump());
    return v.get<float>();
}

}  // namespace

void FieldCodec<RectOffset>::load(RectOffset& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_array()) {
        codec_detail::expect_array(j, 4);
        v = {codec_detail::number(j[0]), codec_detail::number(j[1]), codec_detail::number(j[2]),
             codec_detail::number(j[3])};
        return;
    }
    if (!j.is_object())
        throw FieldError(
            "expected {\"left\", \"right\", \"top\", \"bottom\"} or [left, right, top, bottom], "
            "got " +
            j.dump());
    // The keys are checked first, because a misspelt edge would otherwise pass as a missing one
    // and quietly load as 0.
    for (auto& [key, value] : j.items()) {
        (void)value;
        if (key != "left" && key != "right" && key != "top" && key != "bottom")
            throw FieldError("unknown edge \"" + key + "\" (left, right, top or bottom)");
    }
    v = {edge(j, "left"), edge(j, "right"), edge(j, "top"), edge(j, "bottom")};
}

nlohmann::ordered_json FieldCodec<RectOffset>::dump(const RectOffset& v) {
    return {{"left", dump_float(v.left)},
            {"right", dump_float(v.right)},
            {"top", dump_float(v.top)},
            {"bottom", dump_float(v.bottom)}};
}

// The share of the spare room that goes to the left of the content: with 40 spare, a centred
// anchor leaves 20 there. The right-hand anchors fall to the default.
float anchor_fraction_x(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        default:
            return 1;
    }
}

float anchor_fraction_y_from_top(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 1;
    }
}

// The one test of whether a child takes part, null meaning it does not. A child whose
// RectTransform is disabled keeps its place and takes up no room.
RectTransform* LayoutGroup::layout_child(const GameObject& child) {
    if (!child.active_self() || child.destroy_pending()) return nullptr;
    RectTransform* rt = RectTransform::of(child);
    return rt && rt->enabled() ? rt : nullptr;
}

std::vector<RectTransform*> LayoutGroup::layout_children() const {
    std::vector<RectTransform*> out;
    for_each_layout_child([&out](RectTransform& rt) { out.push_back(&rt); });
    return out;
}

void LayoutGroup::take_fingerprint(Fingerprint& f) const {
    f.children.clear();
    f.numbers.clear();
    // The pointers are kept in order, so adding, removing or reordering children shows up as a
    // change even if all the numbers match.
    for_each_layout_child([&f](RectTransform& rt) { f.children.push_back(&rt); });
    auto& n = f.numbers;
    const RectTransform* own_rt = RectTransform::of(game_object());
    const Rect own = own_rt ? own_rt->rect() : Rect{};
    n.insert(n.end(), {own.x, own.y, own.w, own.h, padding.left, padding.right, padding.top,
                       padding.bottom, static_cast<float>(childAlignment)});
    add_settings(n);
    // The children's own placement is included, so moving or resizing one from code makes the
    // group lay out again and put it back.
    for (const RectTransform* c : f.children)
        n.insert(n.end(), {c->anchorMin.x, c->anchorMin.y, c->anchorMax.x, c->anchorMax.y,
                           c->pivot.x, c->pivot.y, c->anchoredPosition.x, c->anchoredPosition.y,
                           c->sizeDelta.x, c->sizeDelta.y});
}

bool LayoutGroup::needs_rebuild() const {
    if (dirty_) return true;
    // scratch_ is a member so that its vectors keep their capacity between these frequent checks.
    take_fingerprint(scratch_);
    return !(scratch_ == fingerprint_);
}

void LayoutGroup::rebuild() {
    const RectTransform* own = RectTransform::of(game_object());
    const Rect r = own ? own->rect() : Rect{};
    // The lower edge is the origin of y, so it is the bottom padding that shifts it.
    const Rect area{r.x + padding.left, r.y + padding.bottom, r.w - padding.horizontal(),
                    r.h - padding.vertical()};
    placed_children_.clear();
    for_each_layout_child([this](RectTransform& rt) { placed_children_.push_back(&rt); });
    place(placed_children_, area);
    // Taken after placing, so the group's own writes do not count as changes next time.
    take_fingerprint(fingerprint_);
    dirty_ = false;
}

void LayoutGroup::put(RectTransform& child, Vec2 top_left, Vec2 size) {
    const Rect group_rect = child.parent_rect();
    // Anchored at the group's top-left corner, so the numbers below hold whatever the
    // group's size becomes.
    child.anchorMin = child.anchorMax = {0, 1};
    // With both anchors at one point, sizeDelta is the whole size.
    child.sizeDelta = size;
    // From the top-left corner to the pivot: corner (10, 90), size 40 by 20 and a centred pivot
    // give (30, 80). In a group rectangle from (0, 0) with height 100, anchoredPosition is then
    // (30, -20).
    const Vec2 pivot_at{top_left.x + child.pivot.x * size.x,
                        top_left.y - (1 - child.pivot.y) * size.y};
    const Vec2 reference{group_rect.x, group_rect.y + group_rect.h};
    child.anchoredPosition = pivot_at - reference;
}

}  // namespace engine
