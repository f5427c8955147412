#pragma once
// The service SDK's dependency check, by kind: it completes asynchronously (its continuation on
// a worker thread) with a status, and hands out the service's default app instance.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// "Available", "UnavailableOther", ...
const char* dependency_status_name(DependencyStatus status);

/// The services' default app instance: what the game keeps for the run once the check passed.
struct ServiceApp {
    std::string name;
};

class ServiceDependencies {
  public:
    /// The name the error line of a failed check gives the services.
    static constexpr const char* kServiceName = "Grabline services";

    /// `status` is what every check reports; the check takes `latency_seconds`.
    ServiceDependencies(DependencyStatus status, double latency_seconds)
        : status_(status), latency_(latency_seconds) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    std::shared_ptr<ServiceApp> DefaultInstance() const;

    static void install(engine::Runtime& rt, std::shared_ptr<ServiceDependencies> service);
    /// The current runtime's check; an available one when none was installed.
    static ServiceDependencies& current();

  private:
    DependencyStatus status_;
    double latency_;
};

}  // namespace platform
