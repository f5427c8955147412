// What the service scheduler is the same for on every platform: its counters, its clock, its
// lock and how a runtime gets one. How tasks run (worker threads natively, the main loop on the
// web) is in native/ and web/.
#include "platform/service_tasks.hpp"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/runtime.hpp"

namespace platform {
namespace {

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::atomic<std::uint64_t> ServiceTasks::lock_count_{0};
std::atomic<std::uint64_t> ServiceTasks::call_count_{0};

ServiceTasks& ServiceTasks::install(engine::Runtime& rt, Clock clock) {
    auto tasks = std::make_shared<ServiceTasks>(rt, clock);
    ServiceTasks& ref = rt.set_service(std::move(tasks));
    rt.dispatcher().set_feed([&ref] { ref.feed(); });
    return ref;
}

ServiceTasks& ServiceTasks::current() {
    engine::Runtime& rt = engine::runtime();
    if (auto* tasks = rt.service<ServiceTasks>()) return *tasks;
    return install(rt, Clock::run_virtual);
}

ServiceTasks::ServiceTasks(engine::Runtime& rt, Clock clock)
    : rt_(rt),
      dispatcher_(rt.dispatcher()),
      clock_(clock),
      real_start_(steady_seconds()),
      main_thread_(std::this_thread::get_id()) {
    published_now_.store(now());
}

double ServiceTasks::now() const {
    return clock_ == Clock::run_virtual ? rt_.time().realtime() : steady_seconds() - real_start_;
}

std::unique_lock<std::mutex> ServiceTasks::lock() const {
    lock_count_.fetch_add(1, std::memory_order_relaxed);
    return std::unique_lock<std::mutex>(mutex_);
}

}  // namespace platform
