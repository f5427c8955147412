#pragma once
// The ads configuration document of the remote value "Ads_Handler": which formats are on, their
// ad-unit ids and the interstitial pacing. Members are read by name; a missing member takes its
// default (false, absent text) and a missing object counts as one whose members are all missing.
// Members with other names are ignored.
#include <optional>
#include <stdexcept>
#include <string>

namespace game {

struct BannerSmall {
    bool enabled = false;
    std::optional<std::string> Ad_Unit_ID;
};
using AppOpen = BannerSmall;
using Rewarded = BannerSmall;

struct InterstitialLevel {
    bool enabled = false;
    std::optional<std::string> Show_Ad_After_Level_Multiple_Of;
    std::optional<std::string> Ad_Unit_ID;
};

struct Interstitial {
    InterstitialLevel Level_Win;
    InterstitialLevel Level_Fail;
};

struct Ads {
    BannerSmall Banner_Small;
    AppOpen App_Open;
    game::Interstitial Interstitial;
    game::Rewarded Rewarded;
};

struct AdsEnablingControl {
    Ads ads;
};

struct AdsConfigRoot {
    AdsEnablingControl Ads_Enabling_Control;
};

/// Raised for text that is not the document (malformed JSON, a member of the wrong kind).
class AdsConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Reads the document. Empty text yields no document; anything malformed raises AdsConfigError.
std::optional<AdsConfigRoot> parse_ads_config(const std::string& text);

/// A 32-bit decimal integer with an optional sign and surrounding white space; raises
/// std::invalid_argument for absent or malformed text and std::out_of_range past 32 bits. `what`
/// names the value in the message.
int parse_int32(const std::optional<std::string>& text, const std::string& what);
/// A decimal floating-point number with optional surrounding white space; raises
/// std::invalid_argument otherwise.
float parse_decimal_float(const std::string& text, const std::string& what);

}  // namespace game
