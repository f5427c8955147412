#pragma once
// The hint that helps a stuck player: the level's winning route, a list of world points the
// level tool writes into the scene from the solver's solution, shown as a faint dotted line
// along the path the hand must take for a few seconds after the hint button is pressed. The
// dots are laid once, on the first show, one every DotSpacing along the route; they fade out
// over the last second.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {
class SpriteRenderer;
}

namespace game {

class HintRoute : public engine::Component {
  public:
    /// The route, from where the hand starts to the goal, in world points.
    std::vector<engine::Vec3> points;
    float DotSpacing = 0.32f;
    float DotSize = 0.13f;
    /// How long the line stays, in game seconds (the last of them fading).
    float Seconds = 4.0f;
    engine::Color color{1, 1, 1, 0.7f};
    int sortingOrder = 2;

    static void describe(engine::TypeBuilder<HintRoute>& t);

    /// Button handler: shows the route (again) for Seconds.
    void Show();
    void Update() override;

    /// The dots' centres along `route`, `spacing` apart, starting at its first point and
    /// ending at its last.
    static std::vector<engine::Vec3> dot_positions(const std::vector<engine::Vec3>& route,
                                                   float spacing);

    bool showing() const { return left_ > 0.0f; }

  private:
    void lay_dots();
    void set_alpha(float alpha);

    std::vector<engine::Ref<engine::SpriteRenderer>> dots_;
    bool laid_ = false;
    float left_ = 0.0f;
};

}  // namespace game
