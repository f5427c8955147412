/*
 * Records the name of the chosen environment through a delayed ServiceTasks run and hands the
 * outcome to the caller's callback. The work stores either the name or an error text, and the
 * continuation passes that result on. The mutex guards the stored name, which environment() may
 * read while the work writes it.
 */
#include "platform/online_services.hpp"

#include <stdexcept>

#include "engine/core/runtime.hpp"
#include "platform/service_tasks.hpp"

namespace platform {

void OnlineServices::InitializeAsync(const OnlineServicesOptions& options,
                                     std::function<void(std::optional<std::string> error)> done) {
    // This throws to the caller before anything is counted or scheduled, so done is not called for
    // an empty name.
    if (options.environment.empty())
        throw std::invalid_argument("the online services need an environment name");
    ServiceTasks::count_call();
    ++initializations_;
    auto result = std::make_shared<std::optional<std::string>>();
    ServiceTasks::current().run(
        latency_,
        [result, offline = offline_, environment = options.environment, store = environment_,
         mutex = mutex_] {
            // Offline, the stored environment keeps its earlier value and done receives the text.
            if (offline) {
                *result = "the network is unreachable";
                return;
            }
            std::lock_guard lock(*mutex);
            *store = environment;
        },
        [result, done = std::move(done)] {
            if (done) done(*result);
        });
}

std::string OnlineServices::environment() const {
    std::lock_guard lock(*mutex_);
    return *environment_;
}

void OnlineServices::install(engine::Runtime& rt, std::shared_ptr<OnlineServices> service) {
    rt.set_service(std::move(service));
}

OnlineServices& OnlineServices::current() {
    engine::Runtime& rt = engine::runtime();
    if (auto* service = rt.service<OnlineServices>()) return *service;
    return rt.set_service(std::make_shared<OnlineServices>());
}

}  // namespace platform
