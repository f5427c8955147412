#pragma once
// A timed sequence as the runtime holds it: its host, and whether it is running or over.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/sequence.hpp"

namespace engine {

struct Runtime::RunningSequence {
    Ref<Component> host;
    const Component* host_identity;
    Sequence sequence;
    bool ended = false;
    bool running = false;
};

}  // namespace engine
