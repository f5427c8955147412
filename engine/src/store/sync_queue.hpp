#pragma once
// Copies of the store's folder to lasting storage run one at a time, each asynchronous: a
// request while one runs queues exactly one more (it copies everything changed since, so
// further requests add nothing), and a failure is logged with its reason. The copy is the
// caller's `start`; it reports back through finished(). Used from the main thread only.
#include <functional>
#include <string>

namespace engine::store {

class SyncQueue {
  public:
    // `target` names where the copies go, for the log ("IndexedDB"). `ended` runs when a copy
    // has ended, before a queued one starts (the stores commit what they held back there).
    SyncQueue(std::string target, std::function<void()> start, std::function<void()> ended = {});

    void request();
    // The running copy has ended: `error` is empty when it succeeded.
    void finished(const std::string& error);

    bool running() const { return running_; }
    bool queued() const { return queued_; }

  private:
    void start();

    std::string target_;
    std::function<void()> start_;
    std::function<void()> ended_;
    bool running_ = false;
    bool queued_ = false;
    int failures_in_a_row_ = 0;  // repeats of the same failure are not logged again
    std::string last_error_;
};

}  // namespace engine::store
