/*
 * Writes a state's keyed position, scale, rotation, colour and alpha at a given time onto an
 * object. Each property is sampled on its own: bracket finds the neighbouring keys that set it,
 * and the value is blended linearly between them or held from the nearest key past either end. A
 * property without keys is left alone. Keys must be in ascending time order, as the search stops
 * at the first later one.
 */
#include "animator_pose.hpp"

#include <optional>

#include "engine/math/quat.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"

namespace engine {
namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// The keys around `time` among those that set one property (by `has`): the last at or before
/// it and the first after it. Either is null past the ends.
struct Bracket {
    const AnimatorKey* before = nullptr;
    const AnimatorKey* after = nullptr;
    float t = 0;  // 0..1 between them
};

template <typename Has>
Bracket bracket(const std::vector<AnimatorKey>& keys, float time, Has has) {
    Bracket b;
    for (const AnimatorKey& k : keys) {
        if (!has(k)) continue;
        // Of keys sharing a time the last one wins, which makes a jump there.
        if (k.time <= time) {
            b.before = &k;
        } else {
            b.after = &k;
            break;
        }
    }
    // The divisor is above zero, since `after` is strictly later than `time` and `before` is not.
    // Keys at 1 and 3 give 0.25 at time 1.5.
    if (b.before && b.after) b.t = (time - b.before->time) / (b.after->time - b.before->time);
    return b;
}

/// A vector property; a key without z stands for the object's current z.
template <typename Get>
std::optional<Vec3> sample_vector(const std::vector<AnimatorKey>& keys, float time, Vec3 current,
                                  Get get) {
    auto b = bracket(keys, time, [&](const AnimatorKey& k) { return get(k).first.has_value(); });
    auto value = [&](const AnimatorKey* k) {
        auto [v, has_z] = get(*k);
        // When neither key has z, the blend runs between two equal values and z stays put.
        return Vec3{v->x, v->y, has_z ? v->z : current.z};
    };
    if (!b.before && !b.after) return std::nullopt;
    if (!b.after) return value(b.before);
    if (!b.before) return value(b.after);
    const Vec3 a = value(b.before), c = value(b.after);
    return Vec3{lerp(a.x, c.x, b.t), lerp(a.y, c.y, b.t), lerp(a.z, c.z, b.t)};
}

template <typename Get>
std::optional<float> sample_number(const std::vector<AnimatorKey>& keys, float time, Get get) {
    auto b = bracket(keys, time, [&](const AnimatorKey& k) { return get(k).has_value(); });
    if (!b.before && !b.after) return std::nullopt;
    if (!b.after) return *get(*b.before);
    if (!b.before) return *get(*b.after);
    return lerp(*get(*b.before), *get(*b.after), b.t);
}

std::optional<Color> sample_color(const std::vector<AnimatorKey>& keys, float time) {
    auto b = bracket(keys, time, [](const AnimatorKey& k) { return k.color.has_value(); });
    if (!b.before && !b.after) return std::nullopt;
    if (!b.after) return *b.before->color;
    if (!b.before) return *b.after->color;
    const Color a = *b.before->color, c = *b.after->color;
    return Color{lerp(a.r, c.r, b.t), lerp(a.g, c.g, b.t), lerp(a.b, c.b, b.t),
                 lerp(a.a, c.a, b.t)};
}

template <typename Painted>
void paint(GameObject& object, const std::optional<Color>& color,
           const std::optional<float>& alpha) {
    // Alpha is written after the colour, so alpha keys override the colour's own alpha; alone,
    // they leave the tint unchanged.
    for (Painted* p : object.get_components<Painted>()) {
        if (color) p->color = *color;
        if (alpha) p->color.a = *alpha;
    }
}

}  // namespace

void pose_object(const AnimatorState& state, float time, GameObject& object) {
    Transform& tr = object.transform();
    const auto& keys = state.keys;
    if (auto p = sample_vector(keys, time, tr.local_position(), [](const AnimatorKey& k) {
            return std::pair{k.position, k.position_has_z};
        }))
        tr.set_local_position(*p);
    if (auto s = sample_vector(keys, time, tr.local_scale(), [](const AnimatorKey& k) {
            return std::pair{k.scale, k.scale_has_z};
        }))
        tr.set_local_scale(*s);
    // Degrees are blended as plain numbers, not along the shorter arc: halfway from 350 to 10 is
    // 180, not 0.
    if (auto r = sample_number(keys, time, [](const AnimatorKey& k) { return k.rotation; }))
        tr.set_local_rotation(Quat::from_z_degrees(*r));

    const auto color = sample_color(keys, time);
    const auto alpha = sample_number(keys, time, [](const AnimatorKey& k) { return k.alpha; });
    // Spares the component lookups when neither colour nor alpha is keyed.
    if (!color && !alpha) return;
    paint<SpriteRenderer>(object, color, alpha);
    paint<Image>(object, color, alpha);
}

}  // namespace engine
