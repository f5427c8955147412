#include "engine/ui/event_system.hpp"

#include <memory>

#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/overlay.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "ui/canvas_painting.hpp"
#include "ui/pointer_routing.hpp"

namespace engine {

void register_ui_components() {
    Registry::global().add<Canvas>("Canvas");
    Registry::global().add<Image>("Image");
    Registry::global().add<Button>("Button");
}

void install_ui(Runtime& rt) {
    if (rt.service<PointerRouter>()) return;
    PointerRouter& router = rt.set_service(std::make_shared<PointerRouter>());

    auto previous = rt.hooks().pointer;
    rt.hooks().pointer = [previous, &router](Runtime& r) {
        if (previous) previous(r);
        router.route(r);
    };
    set_overlay_pass(rt, [&rt](OverlayPainter& painter) { paint_canvases(rt, painter); });
}

bool pointer_over_ui(Runtime& rt) {
    const PointerRouter* router = rt.service<PointerRouter>();
    return router && router->press_began_over_ui(rt.input());
}

bool pointer_over_ui() {
    return Runtime::has_current() && pointer_over_ui(Runtime::current());
}

}  // namespace engine
