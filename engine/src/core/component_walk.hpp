#pragma once
// The walks over an object tree, and the test for what is being destroyed, that the runtime's
// lifecycle, frame and scene code share.
#include <vector>

#include "engine/core/game_object.hpp"

namespace engine::detail {

/// The components of `o` and its shown children, in hierarchy order; nothing when `o` is hidden.
inline void collect_shown(GameObject& o, std::vector<Component*>& out) {
    if (!o.active_in_hierarchy()) return;
    for (auto& c : o.components()) out.push_back(c.get());
    for (auto& ch : o.children()) collect_shown(*ch, out);
}

/// Every component of `o` and its children, shown or not, in hierarchy order.
inline void collect_all(GameObject& o, std::vector<Component*>& out) {
    for (auto& c : o.components()) out.push_back(c.get());
    for (auto& ch : o.children()) collect_all(*ch, out);
}

/// Destroyed from inside a hook, or on an object that is: such a component is not enabled or
/// started any more, it only waits for the end of the frame to go.
inline bool going(const Component& c) {
    if (c.destroy_pending()) return true;
    for (const GameObject* o = &c.game_object(); o; o = o->parent())
        if (o->destroy_pending()) return true;
    return false;
}

}  // namespace engine::detail
