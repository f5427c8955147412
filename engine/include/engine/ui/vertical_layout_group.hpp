#pragma once
// Stacks its active children from the top down (see linear_layout_group.hpp).
#include "engine/ui/linear_layout_group.hpp"

namespace engine {

class VerticalLayoutGroup : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
    static void describe(TypeBuilder<VerticalLayoutGroup>& t) { describe_common(t); }
};

}  // namespace engine
