/*
 * Forwards to the engine's calendar clock, so both read one time.
 */
#include "platform/calendar.hpp"

#include "engine/core/calendar_clock.hpp"

namespace platform {

double Calendar::UtcNow() {
    return engine::calendar_now();
}

}  // namespace platform
