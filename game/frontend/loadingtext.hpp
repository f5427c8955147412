#pragma once
// The loading bar: shows the fill of the filled image on its own object as a percentage and,
// once the bar is completely full, loads the next scene: the main menu for a player who has
// been past the splash or in a level, the first level otherwise. Something else (an animation)
// fills the bar; this only reads it.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace engine {
class Text;
}

namespace game {

class loadingtext : public engine::Component {
  public:
    engine::Ref<engine::Text> loading_text;
    /// Last fill amount read, 0 to 1.
    float loadingvalue = 0.0f;
    /// Last fill amount times 100.
    float showloadingvalue = 0.0f;
    /// Last percentage shown.
    int currentlyloaded = 0;
    /// The scene load has been started; never reset.
    bool isLoadedCalled = false;

    static void describe(engine::TypeBuilder<loadingtext>& t);

    /// Normal speed, and the screen stays on while loading.
    void Start() override;
    /// After the frame's updates: the percentage, and the load once the bar is full.
    void LateUpdate() override;

    /// Refreshes the percentage from the bar.
    void _loding_text();
    /// Starts the background load of the next scene.
    void LoadScene();

  private:
    bool missing_bar_logged_ = false;
};

}  // namespace game
