#pragma once
// The items of a catalogue that pass a test, found while they are walked: nothing is kept, so a
// walk always sees the items as they are at that moment. Walking goes by position, so an item
// appended to the catalogue during a walk is still visited and nothing is invalidated.
#include <cstddef>
#include <functional>
#include <vector>

#include "collection/shop_item.hpp"

namespace game {

class ShopItemQuery {
  public:
    using Test = std::function<bool(const ShopItem&)>;

    ShopItemQuery(const std::vector<ShopItemRef>& items, Test test)
        : items_(&items), test_(std::move(test)) {}

    class iterator {
      public:
        /// A copy of the pointer, which stays valid if the catalogue grows meanwhile.
        ShopItemRef operator*() const { return (*query_->items_)[at_]; }
        iterator& operator++() {
            at_ = query_->next(at_ + 1);
            return *this;
        }
        /// Every iterator past the catalogue's current end is the end, so a walk during which
        /// an item is appended visits it and never steps beyond the list.
        bool operator==(const iterator& other) const {
            const bool done = at_ >= query_->items_->size();
            const bool other_done = other.at_ >= other.query_->items_->size();
            return done || other_done ? done == other_done : at_ == other.at_;
        }

      private:
        friend class ShopItemQuery;
        iterator(const ShopItemQuery* query, std::size_t at) : query_(query), at_(at) {}
        const ShopItemQuery* query_;
        std::size_t at_;
    };

    iterator begin() const { return {this, next(0)}; }
    /// Always past the end, however long the catalogue has grown.
    iterator end() const { return {this, static_cast<std::size_t>(-1)}; }
    bool any() const { return next(0) < items_->size(); }

  private:
    /// The position of the first passing item from `from` on, or the catalogue's size.
    std::size_t next(std::size_t from) const {
        while (from < items_->size() && !((*items_)[from] && test_(*(*items_)[from]))) ++from;
        return from;
    }

    const std::vector<ShopItemRef>* items_;
    Test test_;
};

}  // namespace game
