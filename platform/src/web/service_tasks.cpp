#include "platform/service_tasks.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

// The same scheduler as the native one, run without threads: the main loop does each task's work
// (in start order) and then, when the task is due, its continuation.
namespace platform {
namespace {

// The due time of the task whose continuation is running; negative elsewhere.
double t_parent_due = -1;

// A failure of a service's own work must not end the program: it is the service's to report.
void guarded(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        engine::log::error("a service {} failed: {}", what, e.what());
    }
}

}  // namespace

ServiceTasks::~ServiceTasks() {
    // Every task's work is done, as natively; continuations not yet due are skipped. Work may
    // start tasks of its own: keep going until none is left.
    while (!tasks_.empty()) {
        std::vector<std::shared_ptr<Task>> tasks;
        tasks.swap(tasks_);
        for (auto& t : tasks)
            if (!t->worked) {
                t->worked = true;
                guarded(t->work, "task");
            }
    }
    rt_.dispatcher().set_feed(nullptr);
}

void ServiceTasks::run(double latency_seconds, std::function<void()> work,
                       std::function<void()> then) {
    auto task = std::make_shared<Task>();
    const double start = t_parent_due >= 0 ? t_parent_due : now();
    task->due = start + std::max(0.0, latency_seconds);
    task->order = next_order_++;
    task->work = std::move(work);
    task->then = std::move(then);
    outstanding_.fetch_add(1, std::memory_order_acq_rel);
    tasks_.push_back(std::move(task));
}

void ServiceTasks::worker(const std::shared_ptr<Task>&, const std::function<void()>&,
                          const std::function<void()>&) {}

void ServiceTasks::post_main(std::function<void()> fn) {
    dispatcher_.post(std::move(fn));
}

void ServiceTasks::feed() {
    if (outstanding_.load(std::memory_order_acquire) == 0) return;
    const double t = now();
    published_now_.store(t);
    for (;;) {
        // Work first, in start order (a continuation may have started tasks of its own).
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            const std::shared_ptr<Task> task = tasks_[i];
            if (task->worked) continue;
            task->worked = true;
            guarded(task->work, "task");
        }
        // Then the earliest task that is due, in due order, then start order.
        std::shared_ptr<Task> next;
        for (auto& task : tasks_) {
            if (task->released || task->due > t) continue;
            if (!next || task->due < next->due ||
                (task->due == next->due && task->order < next->order))
                next = task;
        }
        if (!next) break;
        next->released = true;
        t_parent_due = next->due;
        guarded(next->then, "continuation");
        t_parent_due = -1;
        next->finished = true;
    }
    const auto finished = std::remove_if(tasks_.begin(), tasks_.end(),
                                         [](const auto& task) { return task->finished; });
    const auto done = static_cast<int>(tasks_.end() - finished);
    tasks_.erase(finished, tasks_.end());
    outstanding_.fetch_sub(done, std::memory_order_acq_rel);
}

}  // namespace platform
