#pragma once
// Lines up its active children from left to right (see linear_layout_group.hpp).
#include "engine/ui/linear_layout_group.hpp"

namespace engine {

class HorizontalLayoutGroup : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
    static void describe(TypeBuilder<HorizontalLayoutGroup>& t) { describe_common(t); }
};

}  // namespace engine
