#pragma once
// A timed sequence as the runtime holds it: its host, and whether it is running or over.
#include <cstddef>

#include "engine/core/block_pool.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/sequence.hpp"

namespace engine {

struct Runtime::RunningSequence {
    // A wrap of the rope starts one in the middle of play: made from the pool, not the heap.
    static void* operator new(std::size_t bytes) { return block_pool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept {
        block_pool::release(p, bytes);
    }

    Ref<Component> host;
    const Component* host_identity;
    Sequence sequence;
    bool ended = false;
    bool running = false;
};

}  // namespace engine
