// With the services installed and their start-up done, a steady frame of a real level allocates
// nothing, takes no service lock and calls no service: the services cost a frame nothing once
// they have answered. The same holds with the house ad network installed and its bottom banner
// on screen.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/anim_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/device/device_services.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/display.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/event_system.hpp"
#include "game/services/services_world.hpp"
#include "platform/house_ads.hpp"
#include "platform/service_tasks.hpp"
#include "register_components.hpp"
#include "services/ads_calling_manager.hpp"
#include "services/ads_manager.hpp"
#include "services/fire_base_initialization.hpp"
#include "services/gdpr_script.hpp"
#include "services/initialize_gaming_services.hpp"
#include "support/allocation_counter.hpp"

namespace game::test {
namespace {

void run_steady_frames(bool with_ads) {
    ServicesFolder folder("steady");
    const std::string source = folder.path("remote.json");
    std::ofstream(source) << R"({"min_revenue_value": "0.2", "Ads_Handler": ""})";
    platform::ServiceOptions options;
    options.remote_config = source;
    options.consent_region = platform::ConsentRegion::EEA;
    ServicesWorld world(folder.path("prefs.sqlite"), options, ServicesDevice(),
                        GRABLINE_CONTENT_DIR, engine::RunPurpose::Headless);
    engine::Runtime& rt = world.rt;
    std::shared_ptr<platform::HouseAdNetwork> ads;
    if (with_ads) {
        ads = platform::HouseAdNetwork::install(rt, platform::HouseAdOptions{});
    }
    std::string error;
    const auto& order = rt.scenes().build_order();

    // The splash's services, then a level.
    auto& services = world.object("Services");
    services.add_component<adsManager>();
    services.add_component<FireBaseInitialization>();
    services.add_component<GDPRScript>();
    services.add_component<AdsCallingManager>();
    services.add_component<InitializeGamingServices>();
    world.run_seconds(0.2);
    const int level = rt.scenes().build_index_of("Level03");
    ASSERT_TRUE(rt.load_scene_now(order[static_cast<std::size_t>(level)], level, error)) << error;
    world.run_seconds(3);  // the services answer and the level settles
    if (with_ads) {
        adsManager::Instance->RequestBannerAd();
        world.run_seconds(1.5);
        ASSERT_GT(ads->bottom_banner_height(), 0) << "the banner is on screen";
    }
    ASSERT_TRUE(FireBaseInitialization::Instance && FireBaseInitialization::Instance->isDataFetched)
        << "the services have answered before the steady frames";
    ASSERT_EQ(platform::ServiceTasks::current().outstanding(), 0);
    ASSERT_TRUE(static_cast<platform::LocalConsent&>(platform::ConsentInformation::current())
                    .form_showing())
        << "the consent form stays up over the level";

    const auto locks = platform::ServiceTasks::lock_count();
    const auto calls = platform::ServiceTasks::call_count();
    // Every thread's: a service worker that allocates during the frames counts too.
    test_support::AllocationCounter allocations(test_support::AllocationCounter::Threads::all);
    allocations.start();
    for (int i = 0; i < 120; ++i) rt.run_frame(1.0f / 60.0f);
    allocations.stop();
    EXPECT_EQ(allocations.count(), 0) << "the first ones:\n" << allocations.first_stacks();
    EXPECT_EQ(platform::ServiceTasks::lock_count(), locks);
    EXPECT_EQ(platform::ServiceTasks::call_count(), calls);
}

TEST(ServicesSteadyFrame, AllocatesNothingTakesNoLockAndCallsNoService) {
    run_steady_frames(false);
}

TEST(ServicesSteadyFrame, WithTheAdNetworkAndABannerShownStillNothing) {
    run_steady_frames(true);
}

}  // namespace
}  // namespace game::test
