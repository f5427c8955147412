#pragma once
// How the store file is laid out; shared by the code that reads it and the code that writes it.
#include <cstdint>

namespace engine::store {

// Marks the file as ours, so another program's database is never taken for a store.
inline constexpr int64_t kApplicationId = 0x47524C50;  // "GRLP"
inline constexpr int64_t kLayoutVersion = 1;

// Values of the `kind` column.
inline constexpr int kKindInt = 0;
inline constexpr int kKindFloat = 1;
inline constexpr int kKindString = 2;

}  // namespace engine::store
