#pragma once
// A list of handlers called with each detected swipe. It starts with one handler that does
// nothing, so raising it is always safe even when nobody listens.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "gameplay/swipe_direction.hpp"

namespace game {

class SwipeEvent {
  public:
    using Handler = std::function<void(SwipeDirection)>;
    /// Names one subscription, for unsubscribing.
    using Token = std::size_t;

    SwipeEvent() {
        subscribe([](SwipeDirection) {});
    }

    Token subscribe(Handler handler) {
        handlers_.emplace_back(next_token_, std::move(handler));
        return next_token_++;
    }
    /// An unknown or already removed token changes nothing.
    void unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }
    /// Calls the handlers in subscription order. A handler may (un)subscribe while it runs:
    /// the call goes to the handlers present when raising began.
    void raise(SwipeDirection direction) const {
        if (raising_) {
            // Raised again from a handler: the outer call's copy is in use.
            const auto snapshot = handlers_;
            for (const auto& [token, handler] : snapshot) handler(direction);
            return;
        }
        // The copy reuses its room from the last swipe, so a swipe in play allocates nothing.
        snapshot_.assign(handlers_.begin(), handlers_.end());
        raising_ = true;
        struct Done {
            const SwipeEvent& event;
            ~Done() { event.raising_ = false; }
        } done{*this};
        for (const auto& [token, handler] : snapshot_) handler(direction);
    }
    std::size_t handler_count() const { return handlers_.size(); }

  private:
    std::vector<std::pair<Token, Handler>> handlers_;
    mutable std::vector<std::pair<Token, Handler>> snapshot_;
    mutable bool raising_ = false;
    Token next_token_ = 0;
};

}  // namespace game
