#pragma once
// One collectable hand. The catalogue of items is authored with the menu scene (every field but
// adsWatched, which the model restores from the store). An item is shared by the model, the
// tiles showing it and the model's last video request, so it is held by shared pointer: the
// catalogue may grow (EnsureItem) without moving an item anyone holds.
#include <memory>
#include <string>
#include <tuple>

#include "collection/shop_section.hpp"
#include "engine/core/registry.hpp"

namespace game {

struct ShopItem {
    /// The hand's id; also the name of its sprites under "OpenHands/" and "CloseHands/".
    std::string id;
    /// Resource path of the picture on its tile ("OpenHands/quick_1"); empty for none.
    std::string icon;
    ShopSection section = ShopSection::Free;
    /// Completed rewarded videos needed to unlock; 0 = free.
    int requiredAds = 0;
    /// Completed rewarded videos so far, never above requiredAds once counted.
    int adsWatched = 0;

    /// The calendar's stored list of claimed hands holds this id (read fresh on every call).
    bool IsClaimed() const;
    /// A DailyReward item: claimed. Any other: free, or enough videos watched.
    bool IsUnlocked() const;
};

using ShopItemRef = std::shared_ptr<ShopItem>;

}  // namespace game

namespace engine {

template <>
struct RecordFields<game::ShopItem> {
    static constexpr auto fields =
        std::tuple{engine::record_field("id", &game::ShopItem::id),
                   engine::record_field("icon", &game::ShopItem::icon),
                   engine::record_field("section", &game::ShopItem::section),
                   engine::record_field("requiredAds", &game::ShopItem::requiredAds),
                   engine::record_field("adsWatched", &game::ShopItem::adsWatched)};
};

/// A shared item reads and writes as the record itself; the dump shows null for none.
template <>
struct FieldCodec<game::ShopItemRef> {
    static constexpr const char* kind = "record";
    static void load(game::ShopItemRef& v, const nlohmann::json& j, LoadContext& ctx) {
        auto item = std::make_shared<game::ShopItem>();
        FieldCodec<game::ShopItem>::load(*item, j, ctx);
        v = std::move(item);
    }
    static nlohmann::ordered_json dump(const game::ShopItemRef& v) {
        return v ? FieldCodec<game::ShopItem>::dump(*v) : nlohmann::ordered_json(nullptr);
    }
};

}  // namespace engine
