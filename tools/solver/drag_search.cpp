/*
 * Plans routes for the hand on a grid of cells and turns them into drags worth trying.
 * Construction works out the room left in each cell once, and the searches, the straightening and
 * the waypoint choice then read that table without changing it. Candidates are built by chaining
 * searches from stop to stop, and a new one is dropped when it runs close to an earlier one, so
 * the order in which they are offered matters. Waiting for moving hazards is a separate step that
 * works on a finished route and needs no planner.
 */
#include "drag_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace solver {
namespace {

// The hand's collider is a square: a little of its corners is allowed for beyond its half side.
constexpr float kCornerReach = 1.05f;
// Paths prefer this much room and pay for less.
constexpr float kPreferredRoom = 0.35f;
// With no room left a step costs 1 + 0.35 * 4 = 2.4 times its length, so a roomier way round wins
// unless it is longer than that makes up for.
constexpr float kTightPenalty = 4.0f;
// Waypoints are tried on a lattice this coarse; two drags closer than this everywhere are alike.
constexpr float kWaypointSpacing = 0.9f;
constexpr float kAlikeDistance = 0.7f;

// Takes the nearest point of b for each point of a and returns the largest of those distances. It
// looks one way only: when a covers just the first half of b, the result can be 0.
float directed_gap(const std::vector<engine::Vec2>& a, const std::vector<engine::Vec2>& b) {
    float worst = 0;
    for (auto p : a) {
        float best = std::numeric_limits<float>::max();
        for (auto q : b) best = std::min(best, (p - q).sqr_length());
        worst = std::max(worst, best);
    }
    return std::sqrt(worst);
}

// Both directions must be small, or a short drag lying along part of a long one would count as the
// same.
bool alike(const std::vector<engine::Vec2>& a, const std::vector<engine::Vec2>& b) {
    return directed_gap(a, b) < kAlikeDistance && directed_gap(b, a) < kAlikeDistance;
}

}  // namespace

float path_length(const std::vector<engine::Vec2>& path) {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).length();
    return total;
}

std::vector<std::vector<engine::Vec2>> timed_drags(const LevelLayout& layout,
                                                   const std::vector<engine::Vec2>& path,
                                                   float step, int wait_step, int max_wait) {
    const std::vector<engine::Vec2> points = resample(path, step);
    // Where the hand's collider first comes within reach of a moving hazard's sweep.
    const float reach = layout.hand_half_size * kCornerReach + 0.1f;
    // The size stands for "not found", and the loop condition ends the search at the first hit.
    std::size_t first = points.size();
    for (std::size_t i = 0; i < points.size() && first == points.size(); ++i)
        for (const auto& o : layout.obstacles)
            if (o.moves() && distance_to(o, points[i]) < reach) {
                first = i;
                break;
            }
    std::vector<std::vector<engine::Vec2>> drags;
    if (first == points.size()) return drags;
    // The hand waits one point short of the hazard's reach, or at the start when the first point
    // is already within it.
    const std::size_t hold = first == 0 ? 0 : first - 1;
    // The step is at least 1 because a wait_step of zero or less would never end the loop. With
    // wait_step 10 and max_wait 25 the waits are 0, 10 and 20.
    for (int wait = 0; wait <= max_wait; wait += std::max(wait_step, 1)) {
        std::vector<engine::Vec2> drag(points.begin(),
                                       points.begin() + static_cast<long>(hold) + 1);
        // Repeating a point is what holds the hand still: with hold 4 and wait 10, point 4 appears
        // 11 times in a row.
        drag.insert(drag.end(), static_cast<std::size_t>(wait), points[hold]);
        drag.insert(drag.end(), points.begin() + static_cast<long>(hold) + 1, points.end());
        drags.push_back(std::move(drag));
    }
    return drags;
}

// The step must be above zero, since the inner loop advances by it. With step 0.3 and two segments
// 0.5 long, the first gives a point at 0.3 and carries 0.2 over; the second gives points 0.1 and
// 0.4 along it, and the end is added 0.1 further on.
std::vector<engine::Vec2> resample(const std::vector<engine::Vec2>& path, float step) {
    std::vector<engine::Vec2> out;
    if (path.empty()) return out;
    out.push_back(path.front());
    float carried = 0;  // distance walked since the last output point
    for (std::size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 a = path[i - 1], b = path[i];
        const float len = (b - a).length();
        float t = step - carried;
        for (; t <= len; t += step) out.push_back(a + (b - a) * (t / len));
        // t has gone one step past the last point placed. If this segment got no point, t - step
        // is minus the old carried distance, so the whole length is added to it.
        carried = len - (t - step);
    }
    if ((out.back() - path.back()).length() > 1e-4f) out.push_back(path.back());
    return out;
}

DragPlanner::DragPlanner(const LevelLayout& layout, const SearchSettings& settings)
    : layout_(layout), settings_(settings) {
    // Rounding up keeps the far edges covered when the area is not a whole number of cells. The
    // default settings give 100 by 170 cells.
    width_ = static_cast<int>(std::ceil((settings.max.x - settings.min.x) / settings.cell));
    height_ = static_cast<int>(std::ceil((settings.max.y - settings.min.y) / settings.cell));
    clearance_.assign(static_cast<std::size_t>(width_ * height_),
                      std::numeric_limits<float>::max());
    const float reach = layout.hand_half_size * kCornerReach;
    for (int iy = 0; iy < height_; ++iy)
        for (int ix = 0; ix < width_; ++ix) {
            float& room = clearance_[static_cast<std::size_t>(index(ix, iy))];
            for (const auto& o : layout.obstacles) {
                const float margin =
                    o.kind == ObstacleKind::hazard ? settings.hazard_margin : settings.wall_margin;
                float distance = 0;
                // Otherwise a moving obstacle is measured by everything it sweeps, which closes
                // those cells at all times.
                if (settings.through_moving && o.moves()) {
                    if (o.orbit_radius > 0) continue;
                    distance = std::max(0.0f, (centre(ix, iy) - o.centre).length() - kSpinnerHub);
                } else {
                    distance = distance_to(o, centre(ix, iy));
                }
                // The tightest obstacle decides. A cell centre 0.9 from a wall, with a hand half
                // side of 0.45 and the default margin, has 0.9 - 0.4725 - 0.12 = 0.3075 left:
                // free, but slightly penalised in the search.
                room = std::min(room, distance - reach - margin);
            }
        }
}

engine::Vec2 DragPlanner::centre(int ix, int iy) const {
    return {settings_.min.x + (static_cast<float>(ix) + 0.5f) * settings_.cell,
            settings_.min.y + (static_cast<float>(iy) + 0.5f) * settings_.cell};
}

// Rounds down before the cast, because a cast alone turns -0.5 into 0 and would accept points just
// outside the area. The cell numbers are written even when the result is false.
bool DragPlanner::cell_of(engine::Vec2 p, int& ix, int& iy) const {
    ix = static_cast<int>(std::floor((p.x - settings_.min.x) / settings_.cell));
    iy = static_cast<int>(std::floor((p.y - settings_.min.y) / settings_.cell));
    return ix >= 0 && iy >= 0 && ix < width_ && iy < height_;
}

bool DragPlanner::free(engine::Vec2 p) const {
    int ix = 0, iy = 0;
    return cell_of(p, ix, iy) && clearance_[static_cast<std::size_t>(index(ix, iy))] >= 0;
}

bool DragPlanner::segment_free(engine::Vec2 a, engine::Vec2 b) const {
    const float len = (b - a).length();
    const int steps = std::max(1, static_cast<int>(std::ceil(len / (settings_.cell * 0.5f))));
    for (int i = 0; i <= steps; ++i)
        if (!free(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
}

std::vector<engine::Vec2> DragPlanner::straighten(const std::vector<engine::Vec2>& raw) const {
    std::vector<engine::Vec2> out;
    if (raw.empty()) return out;
    std::size_t i = 0;
    out.push_back(raw[0]);
    while (i + 1 < raw.size()) {
        // The next point is accepted without a test, so the loop moves on even where the start or
        // end cell is tight and no segment touching it passes.
        std::size_t far = i + 1;
        for (std::size_t j = raw.size() - 1; j > i + 1; --j)
            if (segment_free(raw[i], raw[j])) {
                far = j;
                break;
            }
        out.push_back(raw[far]);
        i = far;
    }
    return out;
}

// A best-first search (A*) over the eight neighbours of each cell, ordered by cost so far plus the
// estimate. A point outside the area gives nothing.
std::optional<std::vector<engine::Vec2>> DragPlanner::path(engine::Vec2 from,
                                                           engine::Vec2 to) const {
    int sx = 0, sy = 0, tx = 0, ty = 0;
    if (!cell_of(from, sx, sy) || !cell_of(to, tx, ty)) return std::nullopt;
    const int start = index(sx, sy), target = index(tx, ty);
    std::vector<float> cost(clearance_.size(), std::numeric_limits<float>::max());
    std::vector<int> previous(clearance_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[static_cast<std::size_t>(start)] = 0;
    open.push({0, start});
    // The straight distance never exceeds the real cost, as a step costs at least its length. That
    // is why the search may stop once the target is taken from the queue.
    const auto estimate = [&](int cell) {
        return (centre(cell % width_, cell / width_) - centre(tx, ty)).length();
    };
    while (!open.empty()) {
        const auto [f, cell] = open.top();
        open.pop();
        if (cell == target) break;
        const int cx = cell % width_, cy = cell / width_;
        const float here = cost[static_cast<std::size_t>(cell)];
        // Cells are pushed again when a cheaper way is found, and the older, dearer entries are
        // skipped here. The small allowance absorbs float rounding.
        if (f > here + estimate(cell) + 1e-4f) continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width_ || ny >= height_)
                    continue;
                const int next = index(nx, ny);
                const float room = clearance_[static_cast<std::size_t>(next)];
                // The end cells may be tight (the hand starts where the level puts it).
                if (room < 0 && next != target) continue;
                const float step = settings_.cell * ((dx != 0 && dy != 0) ? 1.41421356f : 1.0f);
                // Room 0.1 gives (0.35 - 0.1) * 4 = 1, which doubles the step's cost. Negative
                // room, possible only at the target, counts as 0.
                const float tight =
                    std::max(0.0f, kPreferredRoom - std::max(room, 0.0f)) * kTightPenalty;
                const float total = here + step * (1.0f + tight);
                if (total < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = total;
                    previous[static_cast<std::size_t>(next)] = cell;
                    open.push({total + estimate(next), next});
                }
            }
    }
    if (previous[static_cast<std::size_t>(target)] < 0 && target != start) return std::nullopt;
    std::vector<engine::Vec2> raw;
    // Walks back from the target, leaving out the start cell's centre so that the exact starting
    // point can take its place.
    for (int cell = target; cell != start; cell = previous[static_cast<std::size_t>(cell)])
        raw.push_back(centre(cell % width_, cell / width_));
    raw.push_back(from);
    std::reverse(raw.begin(), raw.end());
    raw.back() = to;
    return straighten(raw);
}

std::vector<std::vector<engine::Vec2>> DragPlanner::candidates(int limit) const {
    std::vector<std::vector<engine::Vec2>> found;
    std::vector<std::vector<engine::Vec2>> samples;  // the found drags, resampled for comparison
    // The first of two alike drags is kept, so shorter ones should be offered earlier. Comparison
    // needs evenly spaced points because straightened paths have few corners.
    const auto offer = [&](std::vector<engine::Vec2> candidate) {
        auto sampled = resample(candidate, 0.3f);
        for (const auto& other : samples)
            if (alike(sampled, other)) return;
        samples.push_back(std::move(sampled));
        found.push_back(std::move(candidate));
    };
    // One unreachable leg discards the whole chain. The first point of each leg is dropped so that
    // the shared stop is not doubled.
    const auto join =
        [&](const std::vector<engine::Vec2>& stops) -> std::optional<std::vector<engine::Vec2>> {
        std::vector<engine::Vec2> whole{stops.front()};
        for (std::size_t i = 1; i < stops.size(); ++i) {
            auto leg = path(stops[i - 1], stops[i]);
            if (!leg) return std::nullopt;
            whole.insert(whole.end(), leg->begin() + 1, leg->end());
        }
        return whole;
    };

    auto direct = join({layout_.hand, layout_.goal});
    if (!direct) return found;  // no waypoint helps when the goal cannot be reached at all
    offer(*direct);

    std::vector<engine::Vec2> waypoints;
    for (float y = settings_.min.y; y <= settings_.max.y; y += kWaypointSpacing)
        for (float x = settings_.min.x; x <= settings_.max.x; x += kWaypointSpacing)
            if (free({x, y})) waypoints.push_back({x, y});

    std::vector<std::pair<float, std::vector<engine::Vec2>>> singles;
    for (auto w : waypoints)
        if (auto whole = join({layout_.hand, w, layout_.goal}))
            singles.push_back({path_length(*whole), *whole});
    std::sort(singles.begin(), singles.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [length, whole] : singles) {
        // Singles stop at half the limit, the direct drag included, which leaves places for pairs:
        // with limit 12 they stop at 6.
        if (static_cast<int>(found.size()) >= limit / 2) break;
        offer(whole);
    }

    // Two waypoints: pairs of the nearest-to-the-way single waypoints, in both orders.
    std::vector<std::pair<float, std::vector<engine::Vec2>>> pairs;
    const std::size_t head = std::min<std::size_t>(waypoints.size(), 40);
    std::vector<std::pair<float, engine::Vec2>> by_detour;
    // Ranks waypoints by the straight way through them, ignoring obstacles, so that only the 40
    // best are paired: at most 40 * 39 = 1560 ordered pairs.
    for (auto w : waypoints)
        by_detour.push_back({(w - layout_.hand).length() + (w - layout_.goal).length(), w});
    std::sort(by_detour.begin(), by_detour.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < head; ++i)
        for (std::size_t j = 0; j < head; ++j) {
            if (i == j) continue;
            const engine::Vec2 a = by_detour[i].second, b = by_detour[j].second;
            const float rough =
                (a - layout_.hand).length() + (b - a).length() + (layout_.goal - b).length();
            pairs.push_back({rough, {a, b}});
        }
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each pair costs up to three searches, so they run in order of the rough length and stop as
    // soon as the limit is reached.
    for (auto& [rough, stops] : pairs) {
        if (static_cast<int>(found.size()) >= limit) break;
        if (auto whole = join({layout_.hand, stops[0], stops[1], layout_.goal})) offer(*whole);
    }
    // Shortest first over all of them: a pair of waypoints may make a shorter drag than a single.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return path_length(a) < path_length(b); });
    return found;
}

}  // namespace solver
