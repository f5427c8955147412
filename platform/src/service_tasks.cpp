// What the service scheduler is the same for on every platform: its counters and how a runtime
// gets one. How tasks run (worker threads natively, the main loop on the web) is in native/ and
// web/.
#include "platform/service_tasks.hpp"

#include <memory>

#include "engine/core/runtime.hpp"

namespace platform {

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

}  // namespace platform
