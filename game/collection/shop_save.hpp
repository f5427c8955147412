#pragma once
// The stored video count of each collection item: "shop_item_" + id + "_ads", default 0.
#include <string>

namespace game {

class ShopSave {
  public:
    /// "shop_item_hand_3_ads" for the id hand_3.
    static std::string AdsKey(const std::string& id);
    static int LoadAdsWatched(const std::string& id);
    /// Stores the count and writes the store to disk at once.
    static void SaveAdsWatched(const std::string& id, int value);
};

}  // namespace game
