#include "ui/pointer_routing.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace engine {
namespace {

/// The button an image belongs to: the first enabled one on its object or an object above
/// it, up to the canvas's own object.
Button* owning_button(const CanvasElement& image) {
    const GameObject* top = &image.canvas->game_object();
    for (const GameObject* o = &image.image->game_object(); o; o = o->parent()) {
        for (Button* b : o->get_components<Button>())
            if (b->enabled()) return b;
        if (o == top) break;
    }
    return nullptr;
}

bool can_click(const Button* b) {
    return b && !b->destroy_pending() && b->is_active_and_enabled() && b->interactable;
}

}  // namespace

PointerHit hit_test(const std::vector<CanvasElement>& elements, Vec2 screen_point) {
    PointerHit hit;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const CanvasElement& e = *it;
        if (e.button && e.covers(e.button->size, screen_point)) {
            hit.over_ui = true;
            // A greyed-out button lets the press through to what lies under it.
            if (!e.button->interactable) continue;
            hit.button = e.button;
            return hit;
        }
        if (e.image && e.image->raycastTarget && e.covers(e.image->size, screen_point)) {
            hit.over_ui = true;
            Button* owner = owning_button(e);
            hit.button = can_click(owner) ? owner : nullptr;
            return hit;
        }
    }
    return hit;
}

void PointerRouter::route(Runtime& rt) {
    const Input& in = rt.input();
    const Vec2 at = in.pointer_position();
    if (in.pointer_went_down() && in.pointer_went_up()) {
        // Both edges in one frame: held now means the old press ended before a new one began.
        if (in.pointer_held()) {
            release(rt, at);
            press(rt, at);
        } else {
            press(rt, at);
            release(rt, at);
        }
    } else if (in.pointer_went_down()) {
        press(rt, at);
    } else if (in.pointer_went_up()) {
        release(rt, at);
    }
}

void PointerRouter::press(Runtime& rt, Vec2 at) {
    const PointerHit hit = hit_test(collect_canvas_elements(rt), at);
    pressed_ = Ref<Button>(hit.button);
    began_over_ui_ = hit.over_ui;
}

void PointerRouter::release(Runtime& rt, Vec2 at) {
    Button* b = pressed_.get();
    pressed_.reset();
    if (!can_click(b)) return;
    if (hit_test(collect_canvas_elements(rt), at).button != b) return;
    b->onClick.invoke();
}

bool PointerRouter::press_began_over_ui(const Input& input) const {
    return began_over_ui_ && (input.pointer_held() || input.pointer_went_up());
}

}  // namespace engine
