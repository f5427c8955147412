/*
 * Reports whether the outside services can be used, from a status the object already holds. The
 * check returns that status through ServiceTasks after a delay, and DefaultInstance hands out an
 * app object only when it is Available.
 */
#include "platform/service_dependencies.hpp"

#include "engine/core/runtime.hpp"
#include "platform/service_tasks.hpp"

namespace platform {

const char* dependency_status_name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

void ServiceDependencies::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The copy fixes the answer at the time of the call and lets the continuation run without
    // touching this object.
    const DependencyStatus status = status_;
    // There is no work to do, so the null function leaves only the latency before done is called.
    ServiceTasks::current().run(latency_, nullptr, [status, done = std::move(done)] {
        if (done) done(status);
    });
}

std::shared_ptr<ServiceApp> ServiceDependencies::DefaultInstance() const {
    // Callers must check for null: every status but Available gives no app.
    if (status_ != DependencyStatus::Available) return nullptr;
    return std::make_shared<ServiceApp>(ServiceApp{"[DEFAULT]"});
}

void ServiceDependencies::install(engine::Runtime& rt,
                                  std::shared_ptr<ServiceDependencies> service) {
    rt.set_service(std::move(service));
}

ServiceDependencies& ServiceDependencies::current() {
    engine::Runtime& rt = engine::runtime();
    if (auto* service = rt.service<ServiceDependencies>()) return *service;
    return rt.set_service(std::make_shared<ServiceDependencies>(DependencyStatus::Available, 0.1));
}

}  // namespace platform
