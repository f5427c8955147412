// Text that is not the ads configuration document is refused with AdsConfigError, the one
// error its caller expects, whatever is wrong with it (cases found by the ads config fuzzer
// among them).
#include <gtest/gtest.h>

#include <string>

#include "services/ads_config.hpp"

namespace game {
namespace {

struct BadDocument {
    const char* name;
    std::string text;
    const char* reason;  // part of the message
};

class AdsConfigRefusals : public ::testing::TestWithParam<BadDocument> {};

TEST_P(AdsConfigRefusals, RaiseAdsConfigError) {
    try {
        parse_ads_config(GetParam().text);
        ADD_FAILURE() << "accepted";
    } catch (const AdsConfigError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsConfigRefusals,
    ::testing::Values(
        BadDocument{"NotJson", "{\"Ads_Enabling_Control\":", "not JSON"},
        BadDocument{"NumberBeyondADouble", R"({"Ads_Enabling_Control": 1e400})", "not JSON"},
        BadDocument{"NotAnObject", "[1, 2]", "must be an object"},
        BadDocument{"MemberOfTheWrongKind",
                    R"({"Ads_Enabling_Control": {"ads": {"Banner_Small": {"enabled": "yes"}}}})",
                    "enabled"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
