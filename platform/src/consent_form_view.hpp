#pragma once
// The consent form as the player sees it: a panel in the game's own style over everything, with
// a title, two short paragraphs and the two answers. A shade under the card covers the whole
// screen, so while the form is up no press reaches anything beneath it.
#include <functional>

#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}

namespace platform {

class ConsentFormView {
  public:
    /// Builds the panel in the scene of objects that survive loads; `answered(consent)` runs
    /// when the player presses one of the answers.
    void open(std::function<void(bool consent)> answered);
    void close();
    ~ConsentFormView() { close(); }

  private:
    engine::Ref<engine::GameObject> root_;
};

}  // namespace platform
