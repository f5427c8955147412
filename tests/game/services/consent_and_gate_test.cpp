// The consent flow over runs of the app (a second run after consent, a first run offline, not
// required, the form shown again while required), the form taking every press, and the device
// gate (memory, models, the privacy notice).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <utility>
#include "engine/render/screen.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "game/services/services_world.hpp"
#include "platform/consent.hpp"
#include "services/ads_calling_manager.hpp"
#include "services/gdpr_script.hpp"

namespace game::test {
namespace {

// Plays whole runs of the app over a preference store on disk, first for the consent flow and then
// for the device gate. A ConsentRun is one launch: it builds a world on the given store, adds
// GDPRScript and lets frames carry the update, the form and the answer. Launching twice on the
// same store shows what is remembered, while a fresh folder gives a first launch. Results are read
// from the stored keys and from the consent service's own counters. The gate tests use the same
// world with a chosen memory size and model.
constexpr const char* kTestDevice = "5c27e97d3c17c687d60dde6a93ba9001";

struct ConsentRun {
    ServicesWorld world;
    GDPRScript* gdpr = nullptr;

    // The default device id differs from kTestDevice, so the debug geography stays out of play
    // unless a test passes that id.
    ConsentRun(const std::string& store, platform::ConsentRegion region, bool offline = false,
               std::string device_id = "0f1e2d3c4b5a69788796a5b4c3d2e1f0")
        : world(store, options(region, std::move(device_id)), {4096, "Pixel 7", offline}) {
        gdpr = &world.object("Services").add_component<GDPRScript>();
        // Assigned before any frame runs, so the flow sees it when it starts.
        gdpr->testDeviceHashedId = kTestDevice;
    }
    static platform::ServiceOptions options(platform::ConsentRegion region, std::string id) {
        platform::ServiceOptions o;
        o.consent_region = region;
        o.device_id = std::move(id);
        return o;
    }
    platform::LocalConsent& consent() {
        // The cast holds only while the world's own LocalConsent is installed; a test that
        // installs another service must not go through ConsentRun.
        return static_cast<platform::LocalConsent&>(platform::ConsentInformation::current());
    }
    int key(const char* name) { return world.rt.prefs().GetInt(name); }
    bool has(const char* name) { return world.rt.prefs().HasKey(name); }
    // Walks ConsentForm, Card, then the named button. Gives nullptr when the form is not up or has
    // no such button, so a caller that has not checked form_showing should test the result.
    engine::Button* form_button(const std::string& name) {
        for (auto& root : world.rt.persistent_scene().roots()) {
            if (root->name() != "ConsentForm") continue;
            if (auto* card = root->find_child("Card"))
                if (auto* object = card->find_child(name))
                    return object->get_component<engine::Button>();
        }
        return nullptr;
    }
};

TEST(ConsentFlow, RunsOfTheAppSettleConsentByRegionAndNetwork) {
    struct Case {
        const char* rule;
        platform::ConsentRegion region;
        bool offline;
        bool answer;  // press Consent on the form when it shows
        // Expected values after the run: the three stored keys, then the forms shown and the
        // update requests made.
        int allowed, first, obtained_key, forms, updates;
    } cases[] = {
        {"EEA: the form shows and the answer settles consent", platform::ConsentRegion::EEA, false,
         true, 1, 0, 1, 1, 1},
        {"elsewhere: no form is available, nothing is settled", platform::ConsentRegion::Other,
         false, false, 0, 0, 0, 0, 1},
        {"offline: no request, First is stored", platform::ConsentRegion::EEA, true, false, 0, 1, 0,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A new folder for each case, so no answer stored by one case reaches the next.
        ServicesFolder folder("consent");
        ConsentRun run(folder.path("prefs.sqlite"), c.region, c.offline);
        // One second is enough for the request to be answered and the form to load and appear.
        run.world.run_seconds(1);
        if (c.answer) {
            ASSERT_TRUE(run.consent().form_showing());
            auto* consent = run.form_button("Consent");
            ASSERT_NE(consent, nullptr);
            consent->Click();
            run.world.run_seconds(1);
        }
        // Holds for all three cases: the answered form has closed, and in the other two none ever
        // opened.
        EXPECT_FALSE(run.consent().form_showing());
        EXPECT_EQ(run.key("UserAlowedConsent"), c.allowed);
        EXPECT_EQ(run.key("First"), c.first);
        EXPECT_EQ(run.key("consentobtained"), c.obtained_key);
        EXPECT_EQ(run.consent().forms_shown(), c.forms);
        // Offline the flow stops before the service is asked, so the count stays 0; elsewhere one
        // request is made, though no form follows.
        EXPECT_EQ(run.consent().updates(), c.updates);
    }
}

TEST(ConsentFlow, ASecondRunAfterConsentMakesNoRequest) {
    ServicesFolder folder("second");
    const std::string store = folder.path("prefs.sqlite");
    {
        // The scope closes the first run before the second opens the same store.
        ConsentRun first(store, platform::ConsentRegion::EEA);
        first.world.run_seconds(1);
        // Refusing is used on purpose: the key records that the question was answered, not which
        // answer was given.
        first.form_button("DoNotConsent")->Click();
        first.world.run_seconds(1);
        EXPECT_EQ(first.key("UserAlowedConsent"), 1) << "either answer settles the matter";
    }
    ConsentRun second(store, platform::ConsentRegion::EEA);
    second.world.run_seconds(1);
    // The count belongs to this run's service, so the request made by the first run is not in it.
    EXPECT_EQ(second.consent().updates(), 0);
    EXPECT_EQ(second.consent().GetConsentStatus(), platform::ConsentStatus::Obtained)
        << "the service keeps its own status between runs";
}

TEST(ConsentFlow, AFirstRunOfflineIsAskedAgainOnTheNextRun) {
    ServicesFolder folder("offline");
    const std::string store = folder.path("prefs.sqlite");
    {
        ConsentRun offline(store, platform::ConsentRegion::EEA, true);
        offline.world.run_seconds(1);
        EXPECT_EQ(offline.key("First"), 1);
        EXPECT_EQ(offline.key("UserAlowedConsent"), 0);
    }
    // Same store, now with a network. The First key left by the offline run must not be taken for
    // an answer, so the request is made.
    ConsentRun online(store, platform::ConsentRegion::EEA);
    online.world.run_seconds(1);
    EXPECT_EQ(online.consent().updates(), 1);
    EXPECT_TRUE(online.consent().form_showing());
}

TEST(ConsentFlow, TheDebugGeographyHoldsOnTheTestDeviceOnly) {
    ServicesFolder folder("debug");
    // The region alone would offer no form, as the "elsewhere" case shows, so a form here can only
    // come from the device id matching testDeviceHashedId.
    ConsentRun test_phone(folder.path("a.sqlite"), platform::ConsentRegion::Other, false,
                          kTestDevice);
    test_phone.world.run_seconds(1);
    EXPECT_TRUE(test_phone.consent().form_showing()) << "forced into the EEA";
}

/// A consent service whose form is closed without an answer a number of times first (a player
/// who backs out of it), leaving the status required; then the answer obtains consent.
struct BackedOutConsent : platform::ConsentInformation {
    int closes_without_answer = 2;
    // Counted in the service and not in the form, because LoadForm makes a new form each time.
    int shown = 0;
    platform::ConsentStatus status = platform::ConsentStatus::Required;

    struct Form : platform::ConsentForm {
        // A plain back pointer: the service, held by shared_ptr in the test, has to outlive its
        // forms.
        BackedOutConsent* service;
        explicit Form(BackedOutConsent* s) : service(s) {}
        void Show(std::function<void(platform::ConsentError)> dismissed) override {
            ++service->shown;
            // With two closes allowed, shows 1 and 2 leave the status Required and show 3 sets
            // Obtained. The status changes before dismissed is called, so the callback already
            // reads the new value.
            if (service->shown > service->closes_without_answer)
                service->status = platform::ConsentStatus::Obtained;
            dismissed(std::nullopt);
        }
    };
    void Update(const platform::ConsentRequestParameters&,
                std::function<void(platform::ConsentError)> done) override {
        done(std::nullopt);
    }
    platform::ConsentStatus GetConsentStatus() const override { return status; }
    bool IsConsentFormAvailable() const override { return true; }
    void LoadForm(FormLoaded done) override { done(std::make_shared<Form>(this), std::nullopt); }
};

TEST(ConsentFlow, WhileRequiredTheFormIsShownAgain) {
    ServicesFolder folder("again");
    ServicesWorld world(folder.path("prefs.sqlite"), {});
    auto service = std::make_shared<BackedOutConsent>();
    // Installed before GDPRScript is added, so the script works with this service and not the
    // world's own.
    platform::ConsentInformation::install(world.rt, service);
    world.object("Services").add_component<GDPRScript>();
    // A short run is enough, since this service answers all its calls at once.
    world.run_seconds(0.2);
    EXPECT_EQ(service->shown, 3) << "twice backed out, then answered";
    EXPECT_EQ(world.rt.prefs().GetInt("UserAlowedConsent"), 1);
    EXPECT_EQ(world.rt.prefs().GetInt("consentobtained"), 1);
}

TEST(ConsentForm, TakesEveryPressWhileUp) {
    ServicesFolder folder("modal");
    ConsentRun run(folder.path("prefs.sqlite"), platform::ConsentRegion::EEA);
    engine::Runtime& rt = run.world.rt;
    engine::Screen::set_size(540, 960);
    std::function<void(engine::Input&)> pending;
    // Hands the waiting pointer action to the next frame's input step. The exchange empties
    // pending before the action runs, so it is delivered once.
    rt.hooks().input.add([&pending](engine::Runtime& r) {
        if (pending) std::exchange(pending, nullptr)(r.input());
    });
    engine::install_ui(rt);
    // A button of the game under where the form appears.
    auto& under = run.world.object("Under");
    auto& canvas = under.add_component<engine::Canvas>();
    auto& play = under.create_child("Play").add_component<engine::Button>();
    // Large and placed at the canvas centre, so a press there is certain to hit it unless
    // something above takes it.
    play.size = {600, 600};
    int presses = 0;
    play.onClick.add([&presses] { ++presses; });
    const engine::Vec2 centre = canvas.to_screen({0, 0});
    // A click is a press and a release, given on two successive frames.
    auto click = [&] {
        pending = [centre](engine::Input& in) { in.pointer_down(centre); };
        rt.run_frame(1.0f / 60.0f);
        pending = [centre](engine::Input& in) { in.pointer_up(centre); };
        rt.run_frame(1.0f / 60.0f);
    };

    run.world.run_seconds(1);
    ASSERT_TRUE(run.consent().form_showing());
    click();
    EXPECT_EQ(presses, 0) << "the form's shade takes the press";

    run.form_button("Consent")->Click();
    run.world.run_seconds(0.1);
    // Repeats the very click that was swallowed before. That it now counts shows the form had
    // blocked it, not that the press had missed the button.
    click();
    EXPECT_EQ(presses, 1) << "once answered, the same press reaches the game again";
}

struct GateCase {
    const char* rule;
    int memory;
    std::string model;
    // Written to the FirstTimeInstall key; 1 means the notice was accepted.
    int privacy_accepted;
    bool low_end;
    bool opened;
};

TEST(DeviceGate, OpensOnDevicesThatAreNotLowEndOnceThePrivacyNoticeIsAccepted) {
    const std::vector<std::string> list = {"SM-J2", "Redmi 4A"};
    // The limit is 2200 MB: 2200 passes and 2199 does not, whatever the model. Entries match as
    // case-sensitive prefixes, so SM-J2 catches SM-J200F but not sm-j200f.
    const GateCase cases[] = {
        {"2200 MB and no matching model", 2200, "Pixel 7", 1, false, true},
        {"2199 MB is low-end whatever the model", 2199, "Pixel 7", 1, true, false},
        {"a model that begins with an entry", 4096, "SM-J200F", 1, true, false},
        {"the same letters in another case do not match", 4096, "sm-j200f", 1, false, true},
        {"a player who never accepted the privacy notice", 4096, "Pixel 7", 0, false, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.rule);
        ServicesFolder folder("gate");
        ServicesWorld world(folder.path("prefs.sqlite"), {}, {c.memory, c.model, false});
        // Stored before the gate wakes, because the gate reads it at that moment.
        world.rt.prefs().SetInt("FirstTimeInstall", c.privacy_accepted);
        auto& services = world.object("Services");
        auto& handler = services.create_child("InAppHandler");
        // Starts closed, so an active handler later means the gate opened it.
        handler.set_active(false);
        services.set_active(false);  // the scene's data is set before it wakes
        auto& gate = services.add_component<AdsCallingManager>();
        gate.inAppHandler = &handler;
        gate.deviceList = list;
        // Waking the object runs the gate's check at once; the expectations below need no frame.
        services.set_active(true);
        EXPECT_EQ(gate.IsLowEndDevice(), c.low_end);
        EXPECT_EQ(handler.active_self(), c.opened);
        // Asked for directly, the handler opens even in the last case, where the notice was not
        // accepted, but low-end devices are still turned away.
        gate.EnableAdsManager();
        EXPECT_EQ(handler.active_self(), !c.low_end) << "EnableAdsManager skips the notice";
    }
}

}  // namespace
}  // namespace game::test
