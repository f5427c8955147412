// Fuzzes the reader of the remote ads configuration document and of the remote numbers: any
// text is read or refused with the errors the callers catch (AdsConfigError for the document,
// std::invalid_argument or std::out_of_range for a number), never anything else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "services/ads_config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (const auto doc = game::parse_ads_config(text)) {
            const auto& interstitial = doc->Ads_Enabling_Control.ads.Interstitial;
            for (const auto* level : {&interstitial.Level_Win, &interstitial.Level_Fail}) {
                try {
                    game::parse_int32(level->Show_Ad_After_Level_Multiple_Of, "frequency");
                } catch (const std::invalid_argument&) {
                } catch (const std::out_of_range&) {
                }
            }
        }
    } catch (const game::AdsConfigError& e) {
        if (std::string(e.what()).empty()) __builtin_trap();  // a refusal always says why
    }
    try {
        game::parse_decimal_float(text, "min_revenue_value");
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
