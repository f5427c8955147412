/*
 * Keeps released small blocks in per-thread lists, one per 64-byte size class, so that allocate
 * can hand them out again without a lock. Larger requests go straight to operator new and delete.
 */
#include "engine/core/block_pool.hpp"

#include <array>
#include <new>

namespace engine::block_pool {
namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB
// Free blocks kept per class; past that a released block goes back to the system.
constexpr std::size_t kKeptPerClass = 256;

// The link is stored in the free block's own memory.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::array<std::size_t, kClasses> count{};
    ~Lists() {
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeBlock* b = head[c]) {
                head[c] = b->next;
                ::operator delete(b);
            }
    }
};

thread_local Lists lists;

std::size_t class_of(std::size_t bytes) {
    // 1 to 64 bytes give class 0, 65 gives 1.
    return bytes == 0 ? 0 : (bytes - 1) / kGrain;
}

}  // namespace

void* allocate(std::size_t bytes) {
    const std::size_t c = class_of(bytes);
    if (c >= kClasses) return ::operator new(bytes);
    if (FreeBlock* b = lists.head[c]) {
        lists.head[c] = b->next;
        --lists.count[c];
        return b;
    }
    // The whole class size, so the block fits any later request of its class.
    return ::operator new((c + 1) * kGrain);
}

// bytes must be what allocate was given, as it alone picks the list.
void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = class_of(bytes);
    if (c >= kClasses || lists.count[c] >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.head[c];
    lists.head[c] = b;
    ++lists.count[c];
}

}  // namespace engine::block_pool
