#pragma once
// Keys of the state dump: the object's path, with "#2", "#3"... for the second and later
// components of the same type on one object, as scene overrides name them.
#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"

namespace engine::physics {

template <typename T>
std::string report_key(const T& component) {
    std::string key = component.game_object().path();
    const auto same = component.game_object().template get_components<T>();
    const auto index = std::find(same.begin(), same.end(), &component) - same.begin();
    if (index > 0 && index < static_cast<std::ptrdiff_t>(same.size()))
        key += "#" + std::to_string(index + 1);
    return key;
}

}  // namespace engine::physics
