/*
 * Sizes a RectTransform to what the layout group on the same object prefers, on the axes set to
 * PreferredSize, and counts the living fitters.
 */
#include "engine/ui/content_size_fitter.hpp"

#include <atomic>

#include "engine/core/game_object.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {
// Relaxed ordering is enough, as the count guards no other data.
std::atomic<int> g_fitters{0};
}  // namespace

ContentSizeFitter::ContentSizeFitter() {
    g_fitters.fetch_add(1, std::memory_order_relaxed);
}

ContentSizeFitter::~ContentSizeFitter() {
    g_fitters.fetch_sub(1, std::memory_order_relaxed);
}

bool ContentSizeFitter::any_exist() {
    return g_fitters.load(std::memory_order_relaxed) > 0;
}

void ContentSizeFitter::describe(TypeBuilder<ContentSizeFitter>& t) {
    t.setting("horizontalFit", &ContentSizeFitter::horizontalFit)
        .setting("verticalFit", &ContentSizeFitter::verticalFit);
}

bool ContentSizeFitter::fit() {
    RectTransform* rt = RectTransform::of(game_object());
    const LayoutGroup* group = game_object().get_component<LayoutGroup>();
    if (!rt || !group) return false;
    // Read once before either axis is written, so the height used below belongs to the width the
    // object had before this call.
    const Vec2 wanted = group->preferred_size();
    const Vec2 before = rt->sizeDelta;
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, wanted.x);
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, wanted.y);
    // True only if the size really changed.
    return !(rt->sizeDelta == before);
}

}  // namespace engine
