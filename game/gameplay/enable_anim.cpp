/*
 * Re-enables a linked animator from OnEnable, leaving an unset or running one alone.
 */
#include "gameplay/enable_anim.hpp"

namespace game {

void EnableAnim::describe(engine::TypeBuilder<EnableAnim>& t) {
    t.setting("animator", &EnableAnim::animator);
}

void EnableAnim::OnEnable() {
    if (animator && !animator->enabled()) animator->set_enabled(true);
}

}  // namespace game
