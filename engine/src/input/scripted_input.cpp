/*
 * Plays an input script into a running Runtime. Installing it stores a shared player as a service
 * and adds an input hook, which on each call hands the events of the coming frame to the input or
 * the runtime. A button press is resolved to a screen point when it is played, and its release
 * waits for the next call. The first press that cannot be made stops the script, is logged and
 * asks the runtime to quit, and scripted_input_error reads the reason back from the service.
 */
#include "engine/input/scripted_input.hpp"

#include <memory>
#include <optional>
#include <type_traits>

#include "engine/core/calendar_clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "ui/button_on_screen.hpp"

namespace engine {
namespace {

// With this prefix a path is looked up in the persistent scene alone. Without it the active scene
// is searched first, then the persistent one.
constexpr std::string_view kPersistentPrefix = "[persistent]/";

// World positions are taken at z = 0. Without a main camera the numbers are logged and used as
// pixels, so the event is still sent.
Vec2 to_screen(ScriptSpace space, Vec2 p) {
    if (space == ScriptSpace::screen) return p;
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(Vec3(p, 0)).xy();
    log::error("input script: a world position needs a main camera; ({}, {}) used as pixels", p.x,
               p.y);
    return p;
}

// The script being played, the release a press owes the next frame, and the first problem.
struct ScriptPlayer {
    InputScript script;
    // Set by a press and used up at the start of the next play call, so the button sees its down
    // and its up on separate calls.
    std::optional<Vec2> release_at;
    std::string error;
};

// Where a press on `path` lands, or why it cannot be made.
std::optional<Vec2> press_point(Runtime& rt, const std::string& path, std::string& why) {
    GameObject* object = nullptr;
    if (path.starts_with(kPersistentPrefix)) {
        object = rt.persistent_scene().find(path.substr(kPersistentPrefix.size()));
    } else {
        if (Scene* active = rt.scenes().active()) object = active->find(path);
        if (!object) object = rt.persistent_scene().find(path);
    }
    if (!object) {
        why = "there is no such object in the active scene or the persistent one";
        return std::nullopt;
    }
    Button* button = object->get_component<Button>();
    if (!button) {
        why = "the object has no Button";
        return std::nullopt;
    }
    // A button can fail this test for two reasons, and the state of its object tells which one to
    // report.
    if (!button->is_active_and_enabled()) {
        why = object->active_in_hierarchy() ? "the button is disabled" : "the object is inactive";
        return std::nullopt;
    }
    if (!button->interactable) {
        why = "the button is not interactable";
        return std::nullopt;
    }
    const auto on_screen = button_on_screen(rt, *button);
    if (!on_screen) {
        why = "the button is not drawn on any shown canvas";
        return std::nullopt;
    }
    return on_screen->centre;
}

// The owed release is sent before the error check: if one press worked and a later one in the same
// frame failed, the pointer must still come up again.
void play(Runtime& r, ScriptPlayer& player) {
    Input& in = r.input();
    if (player.release_at) {
        in.pointer_up(*player.release_at);
        player.release_at.reset();
    }
    if (!player.error.empty()) return;
    const int frame = static_cast<int>(r.time().frame_count()) + 1;  // the frame about to run
    for (const ScriptedEvent& e : player.script.events_at(frame)) {
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                // Each branch is compiled only for its own action type, which is why it can use
                // fields that the other types lack.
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
                } else if constexpr (std::is_same_v<A, ScriptedPress>) {
                    std::string why;
                    if (const auto at = press_point(r, a.path, why)) {
                        in.pointer_down(*at);
                        player.release_at = *at;
                    } else if (player.error.empty()) {
                        // Gives a message such as: demo.json: event /2, frame 30: cannot press
                        // "Canvas/Next": the button is disabled.
                        player.error = player.script.source() + ": event /" +
                                       std::to_string(a.event) + ", frame " +
                                       std::to_string(frame) + ": cannot press \"" + a.path +
                                       "\": " + why;
                        log::error("{}", player.error);
                        r.request_quit();
                    }
                }
            },
            e.action);
        // A failed press also drops the remaining events of its frame, since they were written for
        // a state that was not reached.
        if (!player.error.empty()) return;
    }
}

}  // namespace

void install_scripted_input(Runtime& rt, InputScript script) {
    // Shared between the service, where scripted_input_error finds it, and the hook, whose copy of
    // the pointer keeps the player alive as long as the hook exists.
    auto player = std::make_shared<ScriptPlayer>();
    player->script = std::move(script);
    rt.set_service(player);
    rt.hooks().input.add([player](Runtime& r) { play(r, *player); });
}

// An empty text means either that no press has failed or that no script is installed.
std::string scripted_input_error(Runtime& rt) {
    const ScriptPlayer* player = rt.service<ScriptPlayer>();
    return player ? player->error : std::string();
}

}  // namespace engine
