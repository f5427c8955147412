#pragma once
// The low-end device gate: on a device that is not low-end, and once the first-run privacy
// notice has been accepted, it activates its host object `inAppHandler` (kept inactive in the
// scene). Low-end: under 2200 MB of memory, or a model that contains an entry of `deviceList`.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace game {

class AdsCallingManager : public engine::Component {
  public:
    /// The single instance; the first one created wins, a later copy destroys its own object.
    static engine::Ref<AdsCallingManager> instance;
    /// The host object that the gate activates.
    engine::Ref<engine::GameObject> inAppHandler;
    /// Device model fragments that mark a device as low-end (case-sensitive).
    std::vector<std::string> deviceList;

    static void describe(engine::TypeBuilder<AdsCallingManager>& t);

    void Awake() override;
    void OnDestroy() override;

    /// Runs the gate without the privacy condition.
    void EnableAdsManager();
    /// Under 2200 MB, or a model containing an entry of deviceList.
    bool IsLowEndDevice() const;
};

}  // namespace game
