#pragma once
// The consent service, by kind: a consent information update for request parameters (with
// debug settings), the consent status, whether a form is available, loading a form and showing
// it with a dismissal callback. Every callback arrives on the main loop.
//
// The local service decides by where the player is (`--consent-region`): in the EEA consent is
// required until the player answers the form, elsewhere it is not required. A debug geography
// applies only when the device's hashed id is in the request's test device list, as on a real
// test phone. Without network the update fails. The status is kept in a table of its own in the
// preference store's file, apart from the game's keys. The form is a panel the game draws over
// everything; while it is up it takes every press.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
class SideTable;
}  // namespace engine

namespace platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentRegion { Other, EEA };

const char* consent_status_name(ConsentStatus status);

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> test_device_hashed_ids;
};

struct ConsentRequestParameters {
    bool tag_for_under_age_of_consent = false;
    ConsentDebugSettings debug_settings;
};

using ConsentError = std::optional<std::string>;

class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    /// Shows the form; `dismissed` runs once the player has answered (or with the error that
    /// kept it from showing).
    virtual void Show(std::function<void(ConsentError)> dismissed) = 0;
};

class ConsentInformation {
  public:
    using FormLoaded = std::function<void(std::shared_ptr<ConsentForm>, ConsentError)>;

    virtual ~ConsentInformation() = default;
    virtual void Update(const ConsentRequestParameters& request,
                        std::function<void(ConsentError)> done) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadForm(FormLoaded done) = 0;
    /// A form is on screen: it takes every press, and the back key does nothing meanwhile.
    virtual bool form_on_screen() const { return false; }

    static void install(engine::Runtime& rt, std::shared_ptr<ConsentInformation> service);
    /// The current runtime's service; a local one (not in the EEA) when none was installed.
    static ConsentInformation& current();
};

class LocalConsent : public ConsentInformation, public std::enable_shared_from_this<LocalConsent> {
  public:
    struct Settings {
        ConsentRegion region = ConsentRegion::Other;
        std::string device_hashed_id;
        bool offline = false;
        double latency_seconds = 0.2;
    };
    LocalConsent(Settings settings, std::unique_ptr<engine::SideTable> store);
    ~LocalConsent() override;

    void Update(const ConsentRequestParameters& request,
                std::function<void(ConsentError)> done) override;
    ConsentStatus GetConsentStatus() const override;
    bool IsConsentFormAvailable() const override;
    void LoadForm(FormLoaded done) override;

    /// The form on screen, if one is: its panel is under the persistent scene.
    bool form_showing() const { return showing_; }
    bool form_on_screen() const override { return showing_; }
    /// The player's answer, as a press on one of the form's buttons would give it.
    void answer(bool consent);
    int updates() const { return updates_; }
    int forms_shown() const { return forms_shown_; }

  private:
    friend class LocalConsentForm;
    void show_form(std::function<void(ConsentError)> dismissed);
    void set_status(ConsentStatus status);

    Settings settings_;
    std::unique_ptr<engine::SideTable> store_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool form_available_ = false;
    bool showing_ = false;
    int updates_ = 0;
    int forms_shown_ = 0;
    std::function<void(ConsentError)> dismissed_;
    struct View;
    std::unique_ptr<View> view_;
};

}  // namespace platform
