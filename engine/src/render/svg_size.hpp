#pragma once
// The size an SVG declares on its root element, read from the text without rasterising it.
#include "engine/math/vec.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace engine::render {

/// Pixels at 96 per inch, rounded up as the rasteriser sizes its surface: from the root's
/// width and height (px, pt, pc, mm, cm, in or no unit), else from its viewBox. Nullopt with the
/// reason in `why` when the text has no root <svg> element or the size is missing, zero,
/// relative (%, em) or unreadable.
std::optional<Vec2> svg_declared_size(std::string_view text, std::string* why);

/// `text` with its root element's size set to `size` pixels and its picture stretched to fill
/// it (a viewBox of the declared size, no preserved aspect), so it rasterises at exactly that
/// size however the proportions change. Nullopt when the size cannot be declared.
std::optional<std::string> svg_resized(std::string_view text, Vec2 size);

}  // namespace engine::render
