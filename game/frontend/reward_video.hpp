#pragma once
// The rewarded option buttons of a level: option 1 is the hint, which a stored free hint also
// pays for (one per attempt); every other option (2: skip the level) is unlocked by watching a
// rewarded video. The ad manager hands an earned reward back through UnlockOption; when no video
// can be shown the not-available notice is up for a moment. The hint button shows the free-hint
// counter, or a video icon when none is left.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/sequence.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"

namespace game {

class RewardVideo : public engine::Component {
  public:
    /// Number of the option pressed last, from 1.
    static int ButtonClick;
    /// The live component, set on its first frame.
    static engine::Ref<RewardVideo> _instance;

    /// The options' target buttons: option n performs the click action of element n - 1.
    std::vector<engine::Ref<engine::Button>> Btns;
    /// Test mode: every option is granted without a video.
    bool istest = false;
    /// The notice that no video is available; may be absent.
    engine::Ref<engine::GameObject> VideoNotAvailable;
    /// Free hints left; never negative.
    int hintBoostCount = 0;
    /// The video icon on the hint button, shown when no free hint is left.
    engine::Ref<engine::GameObject> hintAdicon;
    /// The free-hint counter on the hint button.
    engine::Ref<engine::GameObject> hintCount;
    /// The counter's number.
    engine::Ref<engine::Text> HintTxt;
    /// A free hint has been used in this attempt.
    bool isHintUsed = false;
    /// The notice sequence is running.
    bool Job = false;

    static void describe(engine::TypeBuilder<RewardVideo>& t);
    void Start() override;
    void OnDestroy() override;

    /// Handler of the option buttons; `btnpress` counts from 1.
    void ButtonPressed(int btnpress);
    /// Grants option ButtonClick after a video's reward; options other than 1 wait `wait`
    /// seconds of game time first. Whoever starts it hosts it (the ad manager does).
    engine::Sequence UnlockOption(float wait);
    /// Shows the notice for `wait` seconds of game time; a second request meanwhile is ignored.
    engine::Sequence VideoNotAvailablePanel(float wait);

  private:
    void show_count();
    void perform(int option);
};

}  // namespace game
