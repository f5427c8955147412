/*
 * Maps an item id to its stored video count and saves after each write, so progress does not wait
 * for a later save.
 */
#include "collection/shop_save.hpp"

#include "flow/stored_keys.hpp"

namespace game {

std::string ShopSave::AdsKey(const std::string& id) {
    return keys::ShopItemAds(id).name;
}

int ShopSave::LoadAdsWatched(const std::string& id) {
    return keys::ShopItemAds(id).get();
}

void ShopSave::SaveAdsWatched(const std::string& id, int value) {
    keys::ShopItemAds(id).set(value);
    keys::save();
}

}  // namespace game
