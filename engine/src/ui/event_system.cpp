/*
 * Connects the interface to a runtime by registering the component types and hooking layout,
 * pointer routing and painting into it. Layout and routing share one pointer hook, in that order,
 * so a press is tested against rectangles brought up to date in the same frame. Painting hangs on
 * the overlay pass instead.
 */
#include "engine/ui/event_system.hpp"

#include <memory>

#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/overlay.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "ui/canvas_layout.hpp"
#include "ui/canvas_painting.hpp"
#include "ui/pointer_routing.hpp"

namespace engine {

void register_ui_components() {
    Registry::global().add<Canvas>("Canvas");
    Registry::global().add<Image>("Image");
    Registry::global().add<Button>("Button");
    Registry::global().add<RectTransform>("RectTransform");
    Registry::global().add<ScrollRect>("ScrollRect");
    Registry::global().add<VerticalLayoutGroup>("VerticalLayoutGroup");
    Registry::global().add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Registry::global().add<GridLayoutGroup>("GridLayoutGroup");
    Registry::global().add<ContentSizeFitter>("ContentSizeFitter");
    Registry::global().add<Animation>("Animation");
}

void install_ui(Runtime& rt) {
    // The router service doubles as the mark that the interface is installed: a second call would
    // add another hook and route each press twice.
    if (rt.service<PointerRouter>()) return;
    PointerRouter& router = rt.set_service(std::make_shared<PointerRouter>());

    rt.hooks().pointer.add([&router](Runtime& r) {
        // Laid out every frame, drawn or not, so headless runs and state dumps see the same
        // places as the screen; groups that did not change cost a comparison.
        update_canvas_layout(r);
        router.route(r);
    });
    set_overlay_pass(rt, [&rt](OverlayPainter& painter) { paint_canvases(rt, painter); });
}

bool pointer_over_ui(Runtime& rt) {
    const PointerRouter* router = rt.service<PointerRouter>();
    // Answers for where the press began, not where the pointer is now, and still holds in the
    // frame of the release. Without an installed router it is false.
    return router && router->press_began_over_ui(rt.input());
}

bool pointer_over_ui() {
    return Runtime::has_current() && pointer_over_ui(Runtime::current());
}

}  // namespace engine
