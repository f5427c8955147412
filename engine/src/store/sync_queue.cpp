#include "store/sync_queue.hpp"

#include "engine/core/log.hpp"

namespace engine::store {

SyncQueue::SyncQueue(std::string target, std::function<void()> start, std::function<void()> ended)
    : target_(std::move(target)), start_(std::move(start)), ended_(std::move(ended)) {}

void SyncQueue::request() {
    if (running_) {
        queued_ = true;
        return;
    }
    start();
}

void SyncQueue::start() {
    running_ = true;
    queued_ = false;
    log::debug("prefs: copying the store's folder to {}", target_);
    start_();
}

void SyncQueue::finished(const std::string& error) {
    running_ = false;
    if (!error.empty()) {
        // One line per distinct failure: a full quota must not flood the log after every save.
        if (failures_in_a_row_ == 0 || error != last_error_) {
            log::error(
                "prefs: cannot copy the store's folder to {}: {} (the changes stay in this page "
                "only until a later copy succeeds)",
                target_, error);
        }
        ++failures_in_a_row_;
        last_error_ = error;
    } else {
        if (failures_in_a_row_ > 0) {
            log::info("prefs: copied the store's folder to {} after {} failed attempts", target_,
                      failures_in_a_row_);
        }
        log::debug("prefs: copied the store's folder to {}", target_);
        failures_in_a_row_ = 0;
        last_error_.clear();
    }
    // What the stores held back commits now: its request starts the next copy at once, which
    // takes the queued request's place.
    if (ended_) ended_();
    if (queued_) start();
}

}  // namespace engine::store
