/*
 * Start launches a sequence that waits, then activates the confetti object. The reference is
 * tested after the wait, so an unset or vanished object is skipped.
 */
#include "gameplay/confetti_handler.hpp"

namespace game {

void ConfettiHandler::describe(engine::TypeBuilder<ConfettiHandler>& t) {
    t.setting("ConfettiPrefab", &ConfettiHandler::ConfettiPrefab);
}

void ConfettiHandler::Start() {
    start_sequence(ShowConfetti());
}

engine::Sequence ConfettiHandler::ShowConfetti() {
    co_await engine::wait_seconds(kDelaySeconds);
    if (ConfettiPrefab) ConfettiPrefab->set_active(true);
}

}  // namespace game
