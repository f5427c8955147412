// The running revenue total: added to in the store, sent as "Total_Ads_Revenue" in USD once it
// reaches the remote threshold (a 32-bit float widened for the comparison) and started again;
// untouched before the first completed read of the run; an unreadable total counts as 0.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/prefs.hpp"
#include "platform/analytics.hpp"
#include "platform/attribution.hpp"
#include "services/adjust_revenue_logger.hpp"
#include "services/ads_manager.hpp"
#include "services/fire_base_initialization.hpp"

namespace game::test {
namespace {

struct ThresholdCase {
    const char* name;
    float threshold;
    std::optional<std::string> stored;  // nothing: the key is absent
    double revenue;
    std::optional<double> sent;  // the event's value, if one is sent
    std::string stored_after;
};
void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << c.name;
}

class RevenueThreshold : public ::testing::TestWithParam<ThresholdCase> {
  protected:
    engine::Runtime rt{19};
    platform::LocalAnalytics& analytics = platform::Analytics::install(rt, std::nullopt);
    FireBaseInitialization* fire = nullptr;

    RevenueThreshold() {
        rt.activate_scene(std::make_unique<engine::Scene>("Splash", 0));
        // Not started: no service chain runs, the test plays the completed read.
        fire = &rt.scenes()
                    .active()
                    ->create_object("Services")
                    .add_component<FireBaseInitialization>();
    }
};

TEST_P(RevenueThreshold, SendsTheTotalOnceItReachesTheThreshold) {
    const ThresholdCase& c = GetParam();
    fire->isDataFetched = true;
    fire->minRevenueValue = c.threshold;
    if (c.stored) rt.prefs().SetString("revenue_add", *c.stored);
    fire->CheckTheRevenue(c.revenue);
    const auto events = analytics.events();
    if (c.sent) {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "Total_Ads_Revenue");
        ASSERT_EQ(events[0].params.size(), 2u);
        EXPECT_EQ(events[0].params[0].name, "value");
        EXPECT_DOUBLE_EQ(std::get<double>(events[0].params[0].value), *c.sent);
        EXPECT_EQ(events[0].params[1], (platform::AnalyticsParameter{"currency", "USD"}));
    } else {
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(rt.prefs().GetString("revenue_add", "absent"), c.stored_after);
    // What was written reads back as the same total.
    if (!c.sent) {
        EXPECT_DOUBLE_EQ(std::stod(c.stored_after), fire->currentAccumulatedRevenue);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RevenueThreshold,
    ::testing::Values(
        ThresholdCase{"reached", 0.5f, "0.3", 0.25, 0.55, "0"},
        ThresholdCase{"below", 0.5f, "0.1", 0.1, std::nullopt, "0.2"},
        // 0.1f widened is 0.10000000149…: one tenth as a double stays below it.
        ThresholdCase{"one_tenth_under_a_float_tenth", 0.1f, std::nullopt, 0.1, std::nullopt,
                      "0.1"},
        ThresholdCase{"not_a_number_counts_as_zero", 0.5f, "lots", 0.2, std::nullopt, "0.2"},
        ThresholdCase{"invariant_format_with_space_sign_and_exponent", 0.5f, " +2.5e-1 ", 0.25, 0.5,
                      "0"},
        ThresholdCase{"digit_grouping_is_not_a_number", 10.0f, "1,5", 0.5, std::nullopt, "0.5"},
        ThresholdCase{"infinity_is_not_a_total", 10.0f, "inf", 0.5, std::nullopt, "0.5"},
        ThresholdCase{"threshold_zero_sends_every_event", 0.0f, "0", 0.002, 0.002, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(RevenueThreshold, NothingIsStoredOrSentBeforeTheFirstRead) {
    const ThresholdCase& c = GetParam();
    fire->isDataFetched = false;
    fire->minRevenueValue = c.threshold;
    if (c.stored) rt.prefs().SetString("revenue_add", *c.stored);
    fire->CheckTheRevenue(c.revenue);
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_EQ(rt.prefs().GetString("revenue_add", "absent"), c.stored.value_or("absent"));
}

TEST(RevenueReport, APaidEventBeforeTheFirstReadGoesToAttributionOnly) {
    engine::Runtime rt{23};
    auto& analytics = platform::Analytics::install(rt, std::nullopt);
    auto& attribution = platform::Attribution::install(rt, std::nullopt);
    rt.activate_scene(std::make_unique<engine::Scene>("Splash", 0));
    auto& services = rt.scenes().active()->create_object("Services");
    auto& ads = services.add_component<adsManager>();
    auto& fire = services.add_component<FireBaseInitialization>();
    fire.minRevenueValue = 0;
    FireBaseInitialization::Instance = engine::Ref<FireBaseInitialization>(&fire);
    ads.HandleOnAddPaid({250000, "EUR"});
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_FALSE(rt.prefs().HasKey("revenue_add"));
    ASSERT_EQ(attribution.records().size(), 1u);
    EXPECT_EQ(attribution.records()[0].revenue, 0.25);
    EXPECT_EQ(attribution.records()[0].currency, "EUR");

    fire.isDataFetched = true;
    ads.HandleOnAddPaid({100000, "EUR"});
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].params[1], (platform::AnalyticsParameter{"currency", "USD"}))
        << "always USD, whatever the event's currency";
    // The logger offered outside the manager reports the same way.
    services.add_component<AdjustRevenueLogger>().LogAdRevenue("elsewhere", 1.5, "USD");
    ASSERT_EQ(attribution.records().size(), 3u);
    EXPECT_EQ(attribution.records()[2].source, "elsewhere");
}

}  // namespace
}  // namespace game::test
