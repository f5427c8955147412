/*
 * Lines children up in one row or column, with vertical_ choosing which. The placing first
 * measures the children, then works out a size and a slot for each along the line, and last walks
 * the slots and writes each child through put. A slot is the room a child is given and may be
 * larger than the child itself, which is then aligned inside it.
 */
#include "engine/ui/linear_layout_group.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void LinearLayoutGroup::add_settings(std::vector<float>& out) const {
    out.insert(out.end(), {spacing, float(childControlWidth), float(childControlHeight),
                           float(childForceExpandWidth), float(childForceExpandHeight),
                           float(reverseArrangement), float(vertical_)});
}

Vec2 LinearLayoutGroup::preferred_size() const {
    float along = 0, across = 0;
    std::size_t count = 0;
    for_each_layout_child([&](const RectTransform& c) {
        const Vec2 s = c.size();
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
        ++count;
    });
    // The guard matters because count is unsigned, and count - 1 would wrap round for an empty
    // group.
    if (count > 0) along += spacing * static_cast<float>(count - 1);
    return vertical_ ? Vec2{across + padding.horizontal(), along + padding.vertical()}
                     : Vec2{along + padding.horizontal(), across + padding.vertical()};
}

void LinearLayoutGroup::place(const std::vector<RectTransform*>& given, Rect area) {
    // Copied because the given list is const and may have to be reversed.
    std::vector<RectTransform*> children = given;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Has to come before the divisions by n.
    if (children.empty()) return;

    // Work in (along, across) with "along" growing away from the start (top or left).
    const float room_along = vertical_ ? area.h : area.w;
    const float room_across = vertical_ ? area.w : area.h;
    const bool control_along = vertical_ ? childControlHeight : childControlWidth;
    const bool control_across = vertical_ ? childControlWidth : childControlHeight;
    const bool expand_along = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expand_across = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    const float align_along =
        vertical_ ? anchor_fraction_y_from_top(childAlignment) : anchor_fraction_x(childAlignment);
    const float align_across =
        vertical_ ? anchor_fraction_x(childAlignment) : anchor_fraction_y_from_top(childAlignment);

    const auto n = static_cast<float>(children.size());
    const float gaps = spacing * (n - 1);
    std::vector<float> sizes, slots;
    float own_total = 0;
    for (const RectTransform* c : children) {
        const Vec2 s = c->size();
        sizes.push_back(vertical_ ? s.y : s.x);
        own_total += sizes.back();
    }
    // Force-expanded children share the spare room: sized to it when the group controls
    // their size, otherwise placed in equally grown slots.
    const float spare = std::max(0.0f, room_along - gaps - own_total);
    // Room 300, spacing 10 and children of 50 and 100 leave 140 spare. With control both become
    // (300 - 10) / 2 = 145; without it they keep their sizes in slots of 120 and 170.
    for (float& s : sizes) {
        if (expand_along && control_along) s = std::max(0.0f, (room_along - gaps) / n);
        slots.push_back(expand_along && !control_along ? s + spare / n : s);
    }
    float total = gaps;
    for (float s : slots) total += s;

    // When slots fill the room this is 0 and alignment acts only inside them. Content too long for
    // the room makes it negative, so centred content overflows at both ends.
    float along = (room_along - total) * align_along;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const Vec2 own = c.size();
        float across_size = vertical_ ? own.x : own.y;
        // Both flags are needed to stretch a child across; with either alone it keeps its own
        // size.
        if (control_across && expand_across) across_size = room_across;
        const float across = (room_across - across_size) * align_across;
        const float in_slot = (slots[i] - sizes[i]) * align_along;
        const float start = along + in_slot;

        Vec2 top_left, size;
        if (vertical_) {
            // "along" runs downwards while y grows upwards, hence the subtraction from the top
            // edge.
            top_left = {area.x + across, area.y + area.h - start};
            size = {across_size, sizes[i]};
        } else {
            top_left = {area.x + start, area.y + area.h - across};
            size = {sizes[i], across_size};
        }
        put(c, top_left, size);
        // Advances by the slot and not the child's size, so the spare room in a slot stays with
        // its child.
        along += slots[i] + spacing;
    }
}

}  // namespace engine
