#pragma once
// The material a renderer uses when its scene names none.
#include "engine/render/material.hpp"

#include <string>

namespace engine::render {

inline constexpr const char* default_material_name = "Default";

/// The shared material called `name`, or the shared default one for an empty name.
inline MaterialRef material_named_or_default(const std::string& name) {
    return Material::named(name.empty() ? default_material_name : name);
}

}  // namespace engine::render
