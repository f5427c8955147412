#pragma once
// Timed sequences: C++20 coroutines run on the main loop by the component that hosts them.
//
//   Sequence GameManager::reload() {
//       co_await wait_seconds(0.1f);          // game time: never elapses at time scale 0
//       scenes().load(scenes().active_build_index());
//   }
//   start_sequence(reload());                 // runs at once up to its first wait
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include "engine/compat/coroutine.hpp"

#include "engine/core/block_pool.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Component;

/// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { none, next_frame, game_seconds, real_seconds } kind = Kind::none;
    double until = 0;         // clock value (seconds) at which it may resume
    std::uint64_t frame = 0;  // first frame in which it may resume
};

namespace detail {
// Clocks of the running engine, read when a wait begins.
double game_clock();
double real_clock();
std::uint64_t frame_counter();
}  // namespace detail

class [[nodiscard]] Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;
        // The component whose member operation this coroutine is, when it is one: the
        // sequence ends if that component is destroyed, whoever hosts it.
        Ref<Component> owner;
        bool has_owner = false;

        promise_type() = default;
        template <typename Self, typename... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
        explicit promise_type(Self& self, Args&&...) : owner(&self), has_owner(true) {}

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // A wrap of the rope starts one in the middle of play: its frame comes from the pool.
        static void* operator new(std::size_t bytes) { return block_pool::allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            block_pool::release(frame, bytes);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    promise_type& promise() const { return handle_.promise(); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

  private:
    Handle handle_;
};

/// Awaitable that records a wait in the sequence's promise.
struct SequenceAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
inline SequenceAwaiter next_frame() {
    return {{SequenceWait::Kind::next_frame, 0, detail::frame_counter() + 1}};
}
/// Resumes once `seconds` of game time have passed (scaled by the time scale), at the
/// earliest in the next frame.
inline SequenceAwaiter wait_seconds(double seconds) {
    return {{SequenceWait::Kind::game_seconds, detail::game_clock() + seconds,
             detail::frame_counter() + 1}};
}
/// Resumes once `seconds` of real time have passed, at the earliest in the next frame.
inline SequenceAwaiter wait_realtime(double seconds) {
    return {{SequenceWait::Kind::real_seconds, detail::real_clock() + seconds,
             detail::frame_counter() + 1}};
}

}  // namespace engine
