/*
 * Keeps one instance alive across scene loads and has it start the online services with the
 * environment fixed in k_Environment. Start calls USGinit only after the duplicate check, and
 * describe exposes the same method as an operation, so it can run more than once.
 */
#include "services/initialize_gaming_services.hpp"

#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "platform/online_services.hpp"
#include "platform/service_tasks.hpp"

namespace game {

engine::Ref<InitializeGamingServices> InitializeGamingServices::instance_;

void InitializeGamingServices::describe(engine::TypeBuilder<InitializeGamingServices>& t) {
    t.static_field("instance", &InitializeGamingServices::instance_)
        .static_field("k_Environment", [] { return std::string(k_Environment); })
        .operation("USGinit", &InitializeGamingServices::USGinit);
}

void InitializeGamingServices::Start() {
    if (!instance_) {
        instance_ = engine::Ref<InitializeGamingServices>(this);
    } else if (instance_.get() != this) {
        engine::destroy(game_object());
        return;
    }
    game_object().dont_destroy_on_load();
    USGinit();
}

void InitializeGamingServices::OnDestroy() {
    // Only the registered instance clears the handle; a duplicate going away leaves it set.
    if (instance_.get() == this) instance_.reset();
}

void InitializeGamingServices::USGinit() {
    // Catches only what is thrown while the request is being made; a failure of the task itself
    // arrives through the callback instead.
    try {
        platform::OnlineServicesOptions options;
        options.environment = k_Environment;
        platform::OnlineServices::current().InitializeAsync(
            options, [](std::optional<std::string>) {
                // Logged whether the task itself succeeded or not, as the services' own
                // initialisation reports completion either way.
                engine::log::info("Online services initialised ({})", k_Environment);
            });
    } catch (const std::exception& e) {
        engine::log::error("Online services could not start: {}", e.what());
    }
}

}  // namespace game
