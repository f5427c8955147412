#pragma once
// The engine vendor's online services, by kind: one initialisation with an environment name,
// completing asynchronously (its continuation on a worker thread) with an error or none.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace platform {

struct OnlineServicesOptions {
    std::string environment;
};

class OnlineServices {
  public:
    explicit OnlineServices(double latency_seconds = 0.1, bool offline = false)
        : latency_(latency_seconds), offline_(offline) {}

    /// Throws std::invalid_argument for options without an environment name.
    void InitializeAsync(const OnlineServicesOptions& options,
                         std::function<void(std::optional<std::string> error)> done);
    /// The environment of the last initialisation that succeeded, empty before.
    std::string environment() const;
    int initializations() const { return initializations_; }

    static void install(engine::Runtime& rt, std::shared_ptr<OnlineServices> service);
    static OnlineServices& current();

  private:
    double latency_;
    bool offline_;
    int initializations_ = 0;  // started, main thread only
    std::shared_ptr<std::string> environment_ = std::make_shared<std::string>();
    std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
};

}  // namespace platform
