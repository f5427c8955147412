#pragma once
// What a canvas control calls when it fires (a button's click, a scroll's move): the calls
// wired in the scene file, then the listeners added from code. RemoveAllListeners drops only
// the listeners from code, so a button keeps its wiring when a screen re-binds it.
#include <functional>
#include <vector>

#include "engine/core/handlers.hpp"

namespace engine {

class UiEvent {
  public:
    /// A listener from code; runs after the wired calls, in the order added.
    void add(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    /// A call of a registered operation, as a scene file wires it.
    void add(Handler handler) { wired_.add(std::move(handler)); }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Drops the wired calls and the listeners.
    void clear();

    std::size_t listener_count() const { return listeners_.size(); }
    /// Wired calls and listeners.
    std::size_t size() const { return wired_.size() + listeners_.size(); }
    const Handlers& wired_handlers() const { return wired_; }

    /// Runs the wired calls, then the listeners; a failing one is logged and the rest still run.
    void invoke() const;

  private:
    friend struct FieldCodec<UiEvent>;
    Handlers wired_;
    std::vector<std::function<void()>> listeners_;
};

/// Scene files wire the calls as for Handlers.
template <>
struct FieldCodec<UiEvent> {
    static constexpr const char* kind = "handlers";
    static void load(UiEvent& v, const nlohmann::json& j, LoadContext& ctx) {
        FieldCodec<Handlers>::load(v.wired_, j, ctx);
    }
    static nlohmann::ordered_json dump(const UiEvent& v) {
        return FieldCodec<Handlers>::dump(v.wired_);
    }
};

}  // namespace engine
