#include "engine/input/scripted_input.hpp"

#include <memory>
#include <type_traits>

#include "engine/core/calendar_clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"

namespace engine {
namespace {

Vec2 to_screen(ScriptSpace space, Vec2 p) {
    if (space == ScriptSpace::screen) return p;
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(Vec3(p, 0)).xy();
    log::error("input script: a world position needs a main camera; ({}, {}) used as pixels", p.x,
               p.y);
    return p;
}

}  // namespace

void install_scripted_input(Runtime& rt, InputScript script) {
    auto events = std::make_shared<InputScript>(std::move(script));
    rt.hooks().input.add([events](Runtime& r) {
        const int frame = static_cast<int>(r.time().frame_count()) + 1;  // the frame about to run
        for (const ScriptedEvent& e : events->events_at(frame)) {
            std::visit(
                [&](const auto& a) {
                    using A = std::decay_t<decltype(a)>;
                    Input& in = r.input();
                    if constexpr (std::is_same_v<A, ScriptedPointer>) {
                        const Vec2 s = to_screen(a.space, a.position);
                        switch (a.phase) {
                            case PointerPhase::down:
                                in.pointer_down(s);
                                break;
                            case PointerPhase::move:
                                in.pointer_move(s);
                                break;
                            case PointerPhase::up:
                                in.pointer_up(s);
                                break;
                        }
                    } else if constexpr (std::is_same_v<A, ScriptedTouch>) {
                        in.touch_event(a.finger, a.phase, to_screen(a.space, a.position));
                    } else if constexpr (std::is_same_v<A, ScriptedFocus>) {
                        r.application_focus(a.focused);
                    } else if constexpr (std::is_same_v<A, ScriptedKey>) {
                        in.key_down(a.name);
                    } else if constexpr (std::is_same_v<A, ScriptedClock>) {
                        step_calendar(a.seconds);
                    }
                },
                e.action);
        }
    });
}

}  // namespace engine
