#pragma once
// std::bit_cast for every standard library we build with (the web build's libc++ lacks it);
// both compilers have the builtin it is made of.
#include <type_traits>

namespace engine {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace engine
