/*
 * Finds a button by running the full canvas layout and searching its elements, so each call costs
 * a whole collection and a button left out of it yields nothing.
 */
#include "ui/button_on_screen.hpp"

#include "engine/ui/button.hpp"
#include "ui/canvas_layout.hpp"

namespace engine {

std::optional<ButtonOnScreen> button_on_screen(Runtime& rt, const Button& button) {
    for (const CanvasElement& e : collect_canvas_elements(rt)) {
        if (e.button != &button) continue;
        const Rect& local = e.local_rect;
        return ButtonOnScreen{e.screen_rect(),
                              e.screen_point({local.x + local.w / 2, local.y + local.h / 2})};
    }
    return std::nullopt;
}

}  // namespace engine
