#pragma once
// The privacy-consent flow, once per run: ask for the consent status, load the form when one is
// available, show it for as long as consent is required, and record in the store that the
// matter is settled so later runs skip the flow. Ad loading never waits for it.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "platform/consent.hpp"

namespace game {

class GDPRScript : public engine::Component {
  public:
    /// The hashed id of the test device on which the debug geography applies (32 hex digits).
    std::string testDeviceHashedId;
    /// The loaded consent form, if any.
    std::shared_ptr<platform::ConsentForm> _consentForm;

    static void describe(engine::TypeBuilder<GDPRScript>& t);

    void Start() override;
    void OnDestroy() override;

  private:
    static engine::Ref<GDPRScript> instance_;
    void OnConsentInfoUpdated(platform::ConsentError error);
    void LoadForm();
    void OnFormLoaded(std::shared_ptr<platform::ConsentForm> form, platform::ConsentError error);
    void OnFormDismissed(platform::ConsentError error);
};

}  // namespace game
