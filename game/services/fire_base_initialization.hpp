#pragma once
// The run-wide starter of the remote configuration and analytics services. On devices with
// more than 1200 MB it checks the services' dependencies, registers the defaults, fetches the
// remote values and reads them twice: once from the values activated in an earlier run, then
// from the fresh ones after activation. A read applies the ads configuration ("Ads_Handler") to
// the ad manager and the app-open controller; the first application of the run starts ad
// loading. It also offers the guarded analytics sender LogEvent.
//
// The services answer on worker threads; whatever touches the game is posted to the main loop.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "platform/service_dependencies.hpp"
#include "services/ads_config.hpp"

namespace game {

class FireBaseInitialization : public engine::Component {
  public:
    /// The single instance; the first one started wins, a later copy destroys its own object.
    static engine::Ref<FireBaseInitialization> Instance;
    /// The services may be used on this device; decided at start-up.
    static bool CanFireBase;

    /// The services' default app instance, kept for the whole run.
    std::shared_ptr<platform::ServiceApp> app;
    /// Logs a start-up failure.
    bool ShowDebugLogs = false;
    /// Revenue threshold of the revenue report, from the remote value "min_revenue_value".
    float minRevenueValue = 0.1f;
    /// A read of the remote values has completed without failure.
    bool isDataFetched = false;
    /// Ad loading has not yet been started by this component.
    bool oneRequest = true;
    /// Stored accumulated revenue as last parsed.
    double custom_revenue = 0;
    /// Accumulated revenue after the latest paid event.
    double currentAccumulatedRevenue = 0;

    static void describe(engine::TypeBuilder<FireBaseInitialization>& t);

    void Start() override;
    void OnDestroy() override;

    /// Sends the named event without parameters when the services may be used; a failure of
    /// the service is swallowed.
    static void LogEvent(const std::string& name);

    /// Adds one ad revenue to the stored running total; when the total reaches minRevenueValue
    /// it is sent as "Total_Ads_Revenue" and starts again from 0. Nothing before the first
    /// completed read of the run.
    void CheckTheRevenue(double _rev);

    /// The read of the remote values (main thread).
    void getData();
    /// Copies the document into the ad manager and the app-open controller; raises on a
    /// frequency that is absent or not an integer, after the values before it were written.
    void AssignData(const AdsConfigRoot& config);

  private:
    void start_service_chain();
    void fetch();
};

}  // namespace game
