#pragma once
// The physics benchmarks' shared world: 60 seeded boxes (every fifth one turned) in a 40 x 40
// area, and 1024 seeded segments across it, so every benchmark casts through the same maze.
#include <random>
#include <vector>

#include "engine/math/vec.hpp"

namespace bench {

inline constexpr int kBoxes = 60;
inline constexpr int kSegments = 1024;

struct MazeBox {
    engine::Vec2 centre, size;
    float angle;  // radians
};

inline std::vector<MazeBox> maze() {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> coordinate(-20, 20), length(0.5f, 6), thickness(0.3f, 1),
        angle(-3.1f, 3.1f);
    std::vector<MazeBox> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        const bool horizontal = i % 2 == 0;
        const engine::Vec2 size = horizontal ? engine::Vec2{length(rng), thickness(rng)}
                                             : engine::Vec2{thickness(rng), length(rng)};
        boxes.push_back({{coordinate(rng), coordinate(rng)}, size, i % 5 == 0 ? angle(rng) : 0});
    }
    return boxes;
}

struct Segment {
    engine::Vec2 from, to;
};

inline std::vector<Segment> segments() {
    std::mt19937 rng(18);
    std::uniform_real_distribution<float> coordinate(-22, 22);
    std::vector<Segment> result;
    for (int i = 0; i < kSegments; ++i)
        result.push_back({{coordinate(rng), coordinate(rng)}, {coordinate(rng), coordinate(rng)}});
    return result;
}

}  // namespace bench
