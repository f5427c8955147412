#include "ui/pointer_routing.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"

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
        if (e.button && e.covers(screen_point)) {
            hit.over_ui = true;
            // A greyed-out button lets the press through to what lies under it.
            if (!e.button->interactable) continue;
            hit.button = e.button;
            hit.object = &e.button->game_object();
            return hit;
        }
        if (e.image && e.image->raycastTarget && e.covers(screen_point)) {
            hit.over_ui = true;
            Button* owner = owning_button(e);
            hit.button = can_click(owner) ? owner : nullptr;
            hit.object = &e.image->game_object();
            return hit;
        }
    }
    return hit;
}

ScrollRect* scroll_view_above(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent()) {
        for (ScrollRect* view : o->get_components<ScrollRect>())
            if (view->is_active_and_enabled()) return view;
        if (Canvas::on(*o)) break;
    }
    return nullptr;
}

void PointerRouter::route(Runtime& rt) {
    const Input& in = rt.input();
    const Vec2 at = in.pointer_position();
    if (in.pointer_went_down() && in.pointer_went_up()) {
        // Both edges in one frame: held now means the old press ended before a new one began.
        if (in.pointer_held()) {
            release(rt, at);
            press(rt, in.pointer_press_position());
        } else {
            press(rt, in.pointer_press_position());
            release(rt, at);
        }
    } else if (in.pointer_went_down()) {
        press(rt, in.pointer_press_position());
    } else if (in.pointer_went_up()) {
        release(rt, at);
    } else if (in.pointer_held()) {
        move(at);
    }
}

void PointerRouter::press(Runtime& rt, Vec2 at) {
    const PointerHit hit = hit_test(collect_canvas_elements(rt), at);
    drop_pressed_button();
    pressed_ = Ref<Button>(hit.button);
    if (hit.button) hit.button->set_pressed(true);
    scroll_ = Ref<ScrollRect>(scroll_view_above(hit.object));
    scrolling_ = false;
    press_point_ = at;
    began_over_ui_ = hit.over_ui;
}

void PointerRouter::move(Vec2 at) {
    ScrollRect* view = scroll_.get();
    if (!view || view->destroy_pending() || !view->is_active_and_enabled()) {
        scrolling_ = false;
        return;
    }
    if (!scrolling_) {
        if ((at - press_point_).length() <= ScrollRect::kDragThreshold) return;
        // From here on the press scrolls: it will not click. The content follows from the
        // press point, so it stays under the finger.
        scrolling_ = true;
        drop_pressed_button();
        view->begin_drag(press_point_);
    }
    view->drag_to(at);
}

void PointerRouter::release(Runtime& rt, Vec2 at) {
    // A press that went far between two frames and ended there is a flick, not a click.
    if (!scrolling_ && scroll_.get() && (at - press_point_).length() > ScrollRect::kDragThreshold)
        move(at);
    if (scrolling_) {
        scrolling_ = false;
        if (ScrollRect* view = scroll_.get(); view && !view->destroy_pending()) {
            view->drag_to(at);
            view->end_drag();
        }
        scroll_.reset();
        return;
    }
    scroll_.reset();
    Button* b = pressed_.get();
    drop_pressed_button();
    if (!can_click(b)) return;
    if (hit_test(collect_canvas_elements(rt), at).button != b) return;
    b->onClick.invoke();
}

void PointerRouter::drop_pressed_button() {
    if (Button* b = pressed_.get()) b->set_pressed(false);
    pressed_.reset();
}

bool PointerRouter::press_began_over_ui(const Input& input) const {
    return began_over_ui_ && (input.pointer_held() || input.pointer_went_up());
}

}  // namespace engine
