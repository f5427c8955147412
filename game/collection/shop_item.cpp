/*
 * Answers whether a hand is claimed or unlocked, asking the live ShopManager for the claimed
 * hands, or the store when there is none.
 */
#include "collection/shop_item.hpp"

#include <algorithm>

#include "collection/claimed_hands.hpp"
#include "collection/shop_manager.hpp"

namespace game {

bool ShopItem::IsClaimed() const {
    const std::vector<std::string> claimed = ShopManager::Instance
                                                 ? ShopManager::Instance->LoadClaimedHands()
                                                 : load_claimed_hands().ids;
    return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
}

bool ShopItem::IsUnlocked() const {
    const bool daily = section == ShopSection::DailyReward;
    // Past this line a calendar hand stays locked: even with requiredAds 0, where 0 >= 0 holds,
    // `!daily` refuses it.
    if (daily && IsClaimed()) return true;
    // Videos never unlock a calendar hand, whatever its count says.
    if (requiredAds > 0 || daily) return adsWatched >= requiredAds && !daily;
    return true;
}

}  // namespace game
