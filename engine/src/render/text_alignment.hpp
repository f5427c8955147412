#pragma once
// The component's alignment names to the text cache's.
#include "engine/render/text.hpp"
#include "render/text_cache.hpp"

namespace engine::render {

constexpr TextAlign to_text_align(TextAlignment a) {
    switch (a) {
        case TextAlignment::Left:
            return TextAlign::left;
        case TextAlignment::Right:
            return TextAlign::right;
        case TextAlignment::Center:
            break;
    }
    return TextAlign::center;
}

}  // namespace engine::render
