#include "engine/ui/ui_event.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

void UiEvent::clear() {
    wired_.clear();
    listeners_.clear();
}

void UiEvent::invoke() const {
    wired_.invoke();
    // A listener may add or remove listeners (a screen re-binding its buttons): run what was there.
    const auto snapshot = listeners_;
    for (const auto& listener : snapshot) Runtime::guarded(nullptr, "listener", listener);
}

}  // namespace engine
