#pragma once
// The main menu's controller. Its class-level switches are the game's audio and vibration
// settings: sound effects play only while Sound is set, the device vibrates only while
// Vibration is set. They are false until the menu or a level has started and loaded them from
// the store.
#include "engine/core/component.hpp"

namespace game {

class MainMenu : public engine::Component {
  public:
    static inline bool Sound = false;
    static inline bool Music = false;
    static inline bool Vibration = false;
};

}  // namespace game
