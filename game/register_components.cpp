#include "register_components.hpp"

namespace game {

void register_components() {}

}  // namespace game
