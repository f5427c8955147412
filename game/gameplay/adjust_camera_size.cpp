/*
 * Eases the main camera's orthographic size to fit a fixed world width, in one sequence begun by
 * Start. The camera is looked up only after the delay, and a missing camera or unusable aspect
 * ends the sequence with a logged error.
 */
#include "gameplay/adjust_camera_size.hpp"

#include <algorithm>

#include <engine/core/log.hpp>
#include <engine/core/runtime.hpp>
#include <engine/render/camera.hpp>

namespace game {

void AdjustCameraSize::describe(engine::TypeBuilder<AdjustCameraSize>& t) {
    t.setting("targetWidth", &AdjustCameraSize::targetWidth);
    t.setting("transitionDuration", &AdjustCameraSize::transitionDuration);
}

void AdjustCameraSize::Start() {
    start_sequence(AdjustCameraSettingsSmooth());
}

engine::Sequence AdjustCameraSize::AdjustCameraSettingsSmooth() {
    co_await engine::wait_seconds(kDelaySeconds);

    engine::Ref<engine::Camera> camera(engine::Camera::main());
    if (!camera) {
        engine::log::error("AdjustCameraSize on '{}': no main camera to adjust", name());
        co_return;
    }
    const float aspect = camera->aspect();
    // Written as a negation so that NaN is rejected along with zero and negative values.
    if (!(aspect > 0.0f)) {
        engine::log::error("AdjustCameraSize on '{}': the camera's aspect ratio {} is not positive",
                           name(), aspect);
        co_return;
    }
    // The size is half the view's height: a width of 10 at aspect 0.5 needs a height of 20, so the
    // target is 10.
    const float target = targetWidth / aspect * 0.5f;
    const float initial = camera->orthographicSize;
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, and with it the division, and jumps straight to the target.
    while (elapsed < transitionDuration) {
        elapsed += engine::time().delta_time();
        camera->orthographicSize =
            initial + (target - initial) * std::clamp(elapsed / transitionDuration, 0.0f, 1.0f);
        co_await engine::next_frame();
        if (!camera) co_return;  // the camera went away during the easing
    }
    camera->orthographicSize = target;
}

}  // namespace game
