/*
 * Counts each request in an atomic counter before passing it to the engine, and reports the total.
 */
#include "platform/vibration.hpp"

#include <atomic>

#include "engine/device/device_services.hpp"

namespace platform {
namespace {

std::atomic<int> g_vibrations{0};

}  // namespace

void Vibration::Vibrate() {
    ++g_vibrations;
    engine::vibrate_once();
}

int Vibration::count() {
    return g_vibrations.load();
}

}  // namespace platform
