/*
 * Replaces the binary's global operator new and delete with versions over malloc and free, and
 * keeps the tally that AllocationCounter reads. The throwing and nothrow forms of new go through
 * allocate or allocate_aligned, which call note_allocation before asking for memory. That function
 * checks the mode and two thread-local flags, then raises the shared count and records the stacks
 * of the earliest allocations. The counting state is global, so one counter may exist at a time:
 * start opens counting, stop closes it, and count and first_stacks read what was gathered.
 */
#include "support/allocation_counter.hpp"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace test_support {
namespace {

enum Mode : int { off, this_thread, all_threads };

std::atomic<int> g_mode{off};
std::atomic<long> g_count{0};
std::atomic<bool> g_counter_exists{false};
thread_local bool t_counting_thread = false;
// Set while this thread is inside backtrace(), so an allocation made there returns early from
// note_allocation instead of recursing or being counted.
thread_local bool t_in_hook = false;

constexpr int kStacksKept = 4;
constexpr int kStackDepth = 16;
void* g_stacks[kStacksKept][kStackDepth];
int g_stack_sizes[kStacksKept];

void note_allocation() {
    const int mode = g_mode.load(std::memory_order_relaxed);
    if (mode == off || t_in_hook) return;
    if (mode == this_thread && !t_counting_thread) return;
    t_in_hook = true;  // backtrace() may allocate
    // fetch_add gives the value before the increment, so threads never share a slot: the first
    // allocation gets 0, the fourth 3, and the fifth gets 4, which is counted but keeps no stack.
    const long n = g_count.fetch_add(1, std::memory_order_relaxed);
    if (n < kStacksKept) g_stack_sizes[n] = backtrace(g_stacks[n], kStackDepth);
    t_in_hook = false;
}

void* allocate(std::size_t size) {
    note_allocation();
    // malloc(0) may return null, which would read as a failure here; asking for one byte avoids
    // that.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
    note_allocation();
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
    // alignment 32 become 71 / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

AllocationCounter::AllocationCounter(Threads threads) : threads_(threads) {
    // One at a time: they share the one replaced operator new.
    if (g_counter_exists.exchange(true)) throw std::logic_error("an AllocationCounter exists");
    // backtrace() loads its unwinder on first use; let that happen outside any count.
    void* warm[2];
    t_in_hook = true;
    backtrace(warm, 2);
    t_in_hook = false;
    reset();
}

AllocationCounter::~AllocationCounter() {
    stop();
    g_counter_exists = false;
}

void AllocationCounter::start() {
    t_counting_thread = true;
    g_mode = threads_ == Threads::all ? all_threads : this_thread;
}

void AllocationCounter::stop() {
    g_mode = off;
    t_counting_thread = false;
}

void AllocationCounter::reset() {
    // The stacks stay in their arrays, but first_stacks reads no further than the count, so
    // zeroing it hides them.
    g_count = 0;
}

long AllocationCounter::count() const {
    return g_count.load();
}

std::string AllocationCounter::first_stacks() const {
    std::string out;
    const long n = std::min<long>(g_count.load(), kStacksKept);
    for (long i = 0; i < n; ++i) {
        out += "allocation " + std::to_string(i + 1) + ":\n";
        // The result is one malloc'd block holding the strings too, so a single free releases it;
        // on null the loop is skipped.
        char** names = backtrace_symbols(g_stacks[i], g_stack_sizes[i]);
        for (int f = 0; names && f < g_stack_sizes[i]; ++f)
            out += std::string("  ") + names[f] + "\n";
        std::free(names);
    }
    return out;
}

}  // namespace test_support

void* operator new(std::size_t size) {
    return test_support::allocate(size);
}
void* operator new[](std::size_t size) {
    return test_support::allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return test_support::allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return test_support::allocate_aligned(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // allocate reports failure by throwing, which would end the program if it left a noexcept
        // function.
        return test_support::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return test_support::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    // Memory from aligned_alloc is released by plain free, so the aligned forms need no path of
    // their own.
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
