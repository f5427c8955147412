#pragma once
// An event of the collection model: a list of handlers, each a method of a component.
// Subscribing and unsubscribing go by the handler's identity (the component and the method), so
// subscribing the same handler twice calls it twice, and unsubscribing one that is not there
// does nothing. A raise calls the handlers subscribed when it began, in order, skipping those of
// components destroyed since; a handler may subscribe or unsubscribe others while it runs.
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

template <typename... Args>
class ShopEvent {
  public:
    template <typename T>
    requires std::is_base_of_v<engine::Component, T>
    void subscribe(T* target, void (T::*method)(Args...)) {
        Entry e{identity(target, method), engine::Ref<engine::Component>(target),
                [target, method](Args... args) { (target->*method)(args...); }};
        entries_.push_back(std::move(e));
    }

    template <typename T>
    requires std::is_base_of_v<engine::Component, T>
    void unsubscribe(T* target, void (T::*method)(Args...)) {
        const Identity id = identity(target, method);
        auto& list = entries_;
        // The last one subscribed goes first, as a delegate list removes it.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->id == id) {
                list.erase(std::next(it).base());
                return;
            }
    }

    void raise(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            if (e.target) e.call(args...);
    }

    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

  private:
    struct Identity {
        const void* target = nullptr;
        std::type_index method_type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        Identity id;
        engine::Ref<engine::Component> target;
        std::function<void(Args...)> call;
    };

    template <typename T>
    static Identity identity(T* target, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Identity::method),
                      "a method pointer larger than two pointers");
        Identity id;
        id.target = static_cast<const void*>(target);
        id.method_type = typeid(method);
        std::memcpy(id.method.data(), &method, sizeof(method));
        return id;
    }

    std::vector<Entry> entries_;
};

}  // namespace game
