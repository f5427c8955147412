#include "frontend/register_frontend.hpp"

#include "engine/core/registry.hpp"
#include "frontend/main_menu.hpp"

namespace game {

void register_frontend_components() {
    engine::Registry::global().add<MainMenu>("MainMenu");
}

}  // namespace game
