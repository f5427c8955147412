#pragma once
// Where the outside services do their work and when their results reach the game. Each task
// works on a worker thread of its own; its result is due `latency` seconds after it started and
// its continuation then runs on that worker thread. Work for the game is posted to the main loop
// (post_main) and runs there, never off it.
//
// Headless runs stay deterministic: latencies count on the run's virtual clock, and at the start
// of the first frame whose time has reached a task's due time the main thread releases it and
// waits for it to finish, so the task's result, and what its continuation posts, land in that
// frame whatever the machine's speed. In a window the real clock is used and nothing waits: a
// task whose worker is still busy (a slow server) simply finishes on a later frame.
//
// A frame with no task outstanding takes no lock and allocates nothing.
//
// The browser build has no threads: there the work of each task runs on the main loop at the
// start of the next frame, in the order the tasks were started, and its continuation at the
// first frame that reaches its due time, so a run gives the same results.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class Runtime;
class Dispatcher;
}  // namespace engine

namespace platform {

class ServiceTasks {
  public:
    enum class Clock { run_virtual, real };

    /// Makes a scheduler the service scheduler of `rt` and feeds it from `rt`'s dispatcher.
    static ServiceTasks& install(engine::Runtime& rt, Clock clock);
    /// The current runtime's scheduler; a virtual-clock one is installed on first use.
    static ServiceTasks& current();

    ServiceTasks(engine::Runtime& rt, Clock clock);
    /// Lets every task finish (continuations of tasks not yet due are skipped) and joins them.
    ~ServiceTasks();
    ServiceTasks(const ServiceTasks&) = delete;
    ServiceTasks& operator=(const ServiceTasks&) = delete;

    /// Starts `work` on a worker thread now; `then` runs on the same thread once the work is
    /// done and the task is due. A task started from a continuation starts at its parent's due
    /// time, so chains add up their latencies. Any thread.
    void run(double latency_seconds, std::function<void()> work, std::function<void()> then);
    /// Runs `fn` on the main loop at the start of a frame (this one, when posted from a task the
    /// main thread is waiting for). Any thread.
    void post_main(std::function<void()> fn);

    /// Main thread, start of every frame (the dispatcher's feed).
    void feed();
    /// Tasks started and not yet finished.
    int outstanding() const { return outstanding_.load(std::memory_order_acquire); }
    /// How many times any task lock was taken (tests check a steady frame takes none).
    static std::uint64_t lock_count() { return lock_count_.load(std::memory_order_relaxed); }
    /// Every entry point of the local services counts itself here (tests check a steady frame
    /// calls none).
    static void count_call() { call_count_.fetch_add(1, std::memory_order_relaxed); }
    static std::uint64_t call_count() { return call_count_.load(std::memory_order_relaxed); }

  private:
    struct Task {
        double due = 0;
        std::uint64_t order = 0;
        bool released = false;
        bool cancelled = false;
        bool finished = false;
        std::thread thread;
        // Where there are no threads (the browser) the task keeps its work until the main loop
        // runs it.
        std::function<void()> work, then;
        bool worked = false;
    };
    double now() const;
    std::unique_lock<std::mutex> lock() const;
    void worker(const std::shared_ptr<Task>& task, const std::function<void()>& work,
                const std::function<void()>& then);

    engine::Runtime& rt_;
    engine::Dispatcher& dispatcher_;
    const Clock clock_;
    const double real_start_;  // steady clock seconds at construction (real clock)
    const std::thread::id main_thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Task>> tasks_;
    std::uint64_t next_order_ = 0;
    std::atomic<int> outstanding_{0};
    std::atomic<double> published_now_{0};  // the main thread's clock, for tasks started off it
    static std::atomic<std::uint64_t> lock_count_;
    static std::atomic<std::uint64_t> call_count_;
};

}  // namespace platform
