/*
 * Sets up the platform services of a runtime from the start options: the task scheduler, the
 * dependency check, remote configuration, consent and the online services. Remote configuration
 * and consent each get a side table at the path of the preferences store. The first failure stops
 * the setup with a text in error, and what was installed before it stays in the runtime.
 */
#include "platform/services.hpp"

#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/store/prefs.hpp"
#include "engine/store/side_table.hpp"
#include "platform/analytics.hpp"
#include "platform/online_services.hpp"
#include "platform/service_dependencies.hpp"
#include "platform/service_tasks.hpp"

namespace platform {

// Returns empty text for a good id, otherwise the message to show. Both the length and the digits
// are checked, and upper and lower case may be mixed.
std::string device_id_problem(const std::string& id) {
    if (id.size() != 32 || id.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return "\"" + id + "\" is not a device id of 32 hexadecimal digits";
    return {};
}

bool install_services(engine::Runtime& rt, const ServiceOptions& options, std::string& error) {
    // The scheduler comes first: ServiceTasks::current() installs one with the virtual clock when
    // it finds none, which would ignore the choice made here.
    ServiceTasks::install(
        rt, options.headless ? ServiceTasks::Clock::run_virtual : ServiceTasks::Clock::real);
    ServiceDependencies::install(
        rt, std::make_shared<ServiceDependencies>(options.services_unavailable
                                                      ? DependencyStatus::UnavailableOther
                                                      : DependencyStatus::Available,
                                                  0.1));

    // A store in memory keeps the services' tables in memory too.
    const std::string store_path = rt.prefs().in_memory_only() ? "" : rt.prefs().path();
    std::string why;
    auto activated = engine::SideTable::open(store_path, "remote_config", &why);
    if (!activated) {
        error = "remote configuration: " + why;
        return false;
    }
    LocalRemoteConfig::Settings config;
    // An option that is given wins, even when it is empty. Without one, a headless run gets no
    // source and other runs use the bundled one.
    const std::string source_text = options.remote_config
                                        ? *options.remote_config
                                        : (options.headless ? "" : options.bundled_remote_config);
    auto source = RemoteConfigSource::parse(source_text, &why);
    if (!source) {
        error = "--remote-config: " + why;
        return false;
    }
    // parse has already refused a malformed address, but a file path is not opened until the first
    // fetch.
    config.source = *source;
    config.offline = options.offline;
    RemoteConfig::install(rt, std::make_shared<LocalRemoteConfig>(config, std::move(activated)));

    if (const std::string problem = device_id_problem(options.device_id); !problem.empty()) {
        error = "--device-id: " + problem;
        return false;
    }
    auto consent_store = engine::SideTable::open(store_path, "consent", &why);
    if (!consent_store) {
        error = "consent: " + why;
        return false;
    }
    LocalConsent::Settings consent;
    consent.region = options.consent_region;
    consent.device_hashed_id = options.device_id;
    consent.offline = options.offline;
    ConsentInformation::install(rt,
                                std::make_shared<LocalConsent>(consent, std::move(consent_store)));

    OnlineServices::install(rt, std::make_shared<OnlineServices>(0.1, options.offline));
    if (options.analytics_fail) {
        // Without a local analytics service the option has no effect, and the setup still
        // succeeds.
        if (LocalAnalytics* local = Analytics::local())
            local->fail_sends_with("the analytics service is unavailable");
    }
    return true;
}

}  // namespace platform
