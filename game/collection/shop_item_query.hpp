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
        const ShopItemRef& operator*() const { return (*query_->items_)[at_]; }
        iterator& operator++() {
            at_ = query_->next(at_ + 1);
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

      private:
        friend class ShopItemQuery;
        iterator(const ShopItemQuery* query, std::size_t at) : query_(query), at_(at) {}
        const ShopItemQuery* query_;
        std::size_t at_;
    };

    iterator begin() const { return {this, next(0)}; }
    /// Past the last item; an item appended after the end was taken is found by later walks.
    iterator end() const { return {this, items_->size()}; }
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
