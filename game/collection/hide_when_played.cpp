#include "collection/hide_when_played.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/animation.hpp"

namespace game {

void HideWhenPlayed::describe(engine::TypeBuilder<HideWhenPlayed>& /*t*/) {}

void HideWhenPlayed::Update() {
    // An Animation starts when its object is shown, before the first Update that follows.
    const auto* animation = game_object().get_component<engine::Animation>();
    if (!animation || !animation->isPlaying()) game_object().set_active(false);
}

}  // namespace game
