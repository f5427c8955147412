#include "platform/service_tasks.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace platform {
namespace {

// The due time of the task whose continuation runs on this thread; negative elsewhere.
thread_local double t_parent_due = -1;

}  // namespace

ServiceTasks::~ServiceTasks() {
    std::vector<std::shared_ptr<Task>> tasks;
    {
        auto l = lock();
        for (auto& t : tasks_) {
            if (!t->released) t->cancelled = true;
            t->released = true;
        }
        tasks.swap(tasks_);
    }
    changed_.notify_all();
    // A cancelled continuation may still start a task of its own: keep joining until none is left.
    for (;;) {
        for (auto& t : tasks)
            if (t->thread.joinable()) t->thread.join();
        auto l = lock();
        if (tasks_.empty()) break;
        for (auto& t : tasks_) {
            t->cancelled = true;
            t->released = true;
        }
        tasks.swap(tasks_);
        l.unlock();
        changed_.notify_all();
    }
    rt_.dispatcher().set_feed(nullptr);
}

void ServiceTasks::run(double latency_seconds, std::function<void()> work,
                       std::function<void()> then) {
    auto task = std::make_shared<Task>();
    const double start = t_parent_due >= 0                            ? t_parent_due
                         : std::this_thread::get_id() == main_thread_ ? now()
                                                                      : published_now_.load();
    task->due = start + std::max(0.0, latency_seconds);
    outstanding_.fetch_add(1, std::memory_order_acq_rel);
    auto l = lock();
    task->order = next_order_++;
    tasks_.push_back(task);
    task->thread = std::thread(
        [this, task, work = std::move(work), then = std::move(then)] { worker(task, work, then); });
}

void ServiceTasks::worker(const std::shared_ptr<Task>& task, const std::function<void()>& work,
                          const std::function<void()>& then) {
    // A failure of a service's own work must not end the program: it is the service's to report.
    auto guarded = [](const std::function<void()>& fn, const char* what) {
        if (!fn) return;
        try {
            fn();
        } catch (const std::exception& e) {
            engine::log::error("a service {} failed: {}", what, e.what());
        }
    };
    guarded(work, "task");
    bool cancelled;
    {
        auto l = lock();
        changed_.wait(l, [&] { return task->released; });
        cancelled = task->cancelled;
    }
    if (!cancelled) {
        t_parent_due = task->due;
        guarded(then, "continuation");
        t_parent_due = -1;
    }
    {
        auto l = lock();
        task->finished = true;
    }
    changed_.notify_all();
}

void ServiceTasks::post_main(std::function<void()> fn) {
    dispatcher_.post(std::move(fn));
}

void ServiceTasks::feed() {
    if (outstanding_.load(std::memory_order_acquire) == 0) return;
    const double t = now();
    published_now_.store(t);
    const bool wait = clock_ == Clock::run_virtual;
    auto l = lock();
    for (;;) {
        // The earliest task that is due and not yet released, in due order, then start order.
        std::shared_ptr<Task> next;
        for (auto& task : tasks_) {
            if (task->released || task->due > t) continue;
            if (!next || task->due < next->due ||
                (task->due == next->due && task->order < next->order))
                next = task;
        }
        if (!next) break;
        next->released = true;
        changed_.notify_all();
        if (!wait) continue;
        // Its continuation may start tasks that are due at once: the loop takes them next.
        changed_.wait(l, [&] { return next->finished; });
    }
    // Reap what has finished.
    std::vector<std::shared_ptr<Task>> done;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if ((*it)->finished) {
            done.push_back(std::move(*it));
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
    l.unlock();
    for (auto& task : done) {
        task->thread.join();
        outstanding_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace platform
