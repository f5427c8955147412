#pragma once
// Small blocks recycled per thread, for what the frame makes and drops again and again (the
// frames of timed sequences, their bookkeeping): once the pool holds a block of a size, making
// another allocates nothing. Blocks larger than the pool serves come from operator new.
#include <cstddef>

namespace engine::block_pool {

void* allocate(std::size_t bytes);
/// `bytes` as given to allocate().
void release(void* block, std::size_t bytes) noexcept;

}  // namespace engine::block_pool
