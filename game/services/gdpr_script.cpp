/*
 * Runs the consent flow as a chain of callbacks: Start requests an update, its answer loads a
 * form, and the loaded form is either shown or settles the matter by the current status. A
 * dismissed form goes back to loading, so the chain ends only on an error, a missing form or a
 * status other than Required. The stored key "UserAlowedConsent" carries the outcome to later
 * runs.
 */
#include "services/gdpr_script.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/prefs.hpp"
#include "platform/device.hpp"

namespace game {

engine::Ref<GDPRScript> GDPRScript::instance_;

void GDPRScript::describe(engine::TypeBuilder<GDPRScript>& t) {
    t.setting("testDeviceHashedId", &GDPRScript::testDeviceHashedId)
        // A handle shows whether it is held; the consent form has no id of its own.
        .state("_consentForm", [](const GDPRScript& g) { return g._consentForm != nullptr; })
        .static_field("instance", &GDPRScript::instance_);
}

void GDPRScript::Start() {
    if (!instance_) {
        instance_ = engine::Ref<GDPRScript>(this);
    } else if (instance_.get() != this) {
        // A duplicate removes its whole object and returns before it touches the store or the
        // consent service.
        engine::destroy(game_object());
        return;
    }
    game_object().dont_destroy_on_load();

    engine::Prefs& prefs = engine::prefs();
    // 1 means settled, not necessarily agreed: OnFormLoaded also writes it when consent was not
    // required.
    if (prefs.GetInt("UserAlowedConsent") == 1) return;

    platform::ConsentDebugSettings debug;
    debug.geography = platform::DebugGeography::EEA;
    debug.test_device_hashed_ids = {testDeviceHashedId};

    if (!platform::Device::internetReachable()) {
        if (prefs.GetInt("First") == 0) prefs.SetInt("First", 1);
        return;
    }
    platform::ConsentRequestParameters request;
    request.tag_for_under_age_of_consent = false;
    request.debug_settings = debug;
    platform::ConsentInformation& consent = platform::ConsentInformation::current();
    // The answer comes later, so the callback tests the handle before using the component.
    engine::Ref<GDPRScript> self(this);
    consent.Update(request, [self](platform::ConsentError error) {
        if (self) self->OnConsentInfoUpdated(std::move(error));
    });
    // Without waiting for the update: what an earlier update found is already known.
    if (prefs.GetInt("First") == 0 &&
        consent.GetConsentStatus() == platform::ConsentStatus::NotRequired)
        prefs.SetInt("First", 1);
}

void GDPRScript::OnDestroy() {
    // A destroyed duplicate must not clear the handle of the instance that is still running.
    if (instance_.get() == this) instance_.reset();
}

void GDPRScript::OnConsentInfoUpdated(platform::ConsentError error) {
    // Ending here leaves "UserAlowedConsent" unwritten, so the next run asks again.
    if (error || !platform::ConsentInformation::current().IsConsentFormAvailable()) return;
    LoadForm();
}

void GDPRScript::LoadForm() {
    engine::Ref<GDPRScript> self(this);
    platform::ConsentInformation::current().LoadForm(
        [self](std::shared_ptr<platform::ConsentForm> form, platform::ConsentError error) {
            if (self) self->OnFormLoaded(std::move(form), std::move(error));
        });
}

void GDPRScript::OnFormLoaded(std::shared_ptr<platform::ConsentForm> form,
                              platform::ConsentError error) {
    if (error || !form) return;
    _consentForm = std::move(form);
    engine::Prefs& prefs = engine::prefs();
    switch (platform::ConsentInformation::current().GetConsentStatus()) {
        // Nothing is stored yet: the answer is read on the next pass, for example Required, Show,
        // dismissal, LoadForm, then Obtained, which writes 1.
        case platform::ConsentStatus::Required: {
            engine::Ref<GDPRScript> self(this);
            _consentForm->Show([self](platform::ConsentError dismissal) {
                if (self) self->OnFormDismissed(std::move(dismissal));
            });
            break;
        }
        case platform::ConsentStatus::Obtained:
            if (!prefs.HasKey("consentobtained")) prefs.SetInt("consentobtained", 1);
            prefs.SetInt("UserAlowedConsent", 1);
            break;
        case platform::ConsentStatus::NotRequired:
            prefs.SetInt("UserAlowedConsent", 1);
            break;
        // Nothing is recorded, so the flow starts afresh in the next run.
        case platform::ConsentStatus::Unknown:
            break;
    }
}

void GDPRScript::OnFormDismissed(platform::ConsentError error) {
    // The form is loaded again and sees the status the answer produced; while consent is still
    // required it shows again.
    if (!error) LoadForm();
}

}  // namespace game
