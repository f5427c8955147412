#pragma once
// Sizes its object's RectTransform to what the layout group on the same object needs
// (LayoutGroup::preferred_size), along the axes set to PreferredSize: a scroll view's content
// grows with its list. It runs in the same pass as the layout groups, before the group places
// the children.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace engine {

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    ContentSizeFitter();
    ~ContentSizeFitter() override;
    ContentSizeFitter(const ContentSizeFitter&) = delete;
    ContentSizeFitter& operator=(const ContentSizeFitter&) = delete;

    static void describe(TypeBuilder<ContentSizeFitter>& t);
    /// Whether any fitter exists in the process: the layout pass looks for none otherwise.
    static bool any_exist();
    LayoutRole layout_role() const override { return LayoutRole::size_fitter; }

    /// Sets the size now; true when it changed.
    bool fit();
};

template <>
struct EnumNames<ContentSizeFitter::FitMode> {
    static constexpr std::pair<ContentSizeFitter::FitMode, const char*> values[] = {
        {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
        {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}};
};

}  // namespace engine
