/*
 * Plays through a consent flow locally: an update decides from the region whether consent is
 * required and a form available, a loaded form opens a panel, and the answer sets the status to
 * Obtained and runs the dismissal callback. Update and LoadForm wait out their latency in
 * ServiceTasks and deliver on the main loop. LoadForm yields a form only while form_available_ is
 * set, which a successful Update decides, so Update comes first. Status and answer go to the side
 * table when there is one.
 */
#include "platform/consent.hpp"

#include <algorithm>

#include "consent_form_view.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/side_table.hpp"
#include "platform/service_tasks.hpp"

namespace platform {
namespace {

constexpr const char* kStatusKey = "status";

// These texts are what the side table stores, so changing one makes statuses kept by earlier runs
// read back as Unknown.
const char* status_key_text(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::NotRequired:
            return "not_required";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    return "unknown";
}

// Unknown is not in the loop because any unmatched text, "unknown" included, ends there anyway.
ConsentStatus status_from_text(const std::string& text) {
    for (auto s : {ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::Obtained})
        if (text == status_key_text(s)) return s;
    return ConsentStatus::Unknown;
}

}  // namespace

const char* consent_status_name(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

void ConsentInformation::install(engine::Runtime& rt, std::shared_ptr<ConsentInformation> service) {
    rt.set_service(std::move(service));
}

ConsentInformation& ConsentInformation::current() {
    engine::Runtime& rt = engine::runtime();
    if (auto* service = rt.service<ConsentInformation>()) return *service;
    // Typed as the base class so that set_service files it under the type
    // service<ConsentInformation>() looks up.
    std::shared_ptr<ConsentInformation> local =
        std::make_shared<LocalConsent>(LocalConsent::Settings{}, nullptr);
    return rt.set_service(std::move(local));
}

struct LocalConsent::View {
    ConsentFormView panel;
};

/// A loaded form of the local service; it shows through the service while the service exists.
class LocalConsentForm : public ConsentForm {
  public:
    // Held weakly, so a form the game keeps does not keep the service alive.
    explicit LocalConsentForm(std::weak_ptr<LocalConsent> service) : service_(std::move(service)) {}
    void Show(std::function<void(ConsentError)> dismissed) override {
        auto service = service_.lock();
        if (!service) {
            if (dismissed) dismissed(ConsentError("the consent service is gone"));
            return;
        }
        service->show_form(std::move(dismissed));
    }

  private:
    std::weak_ptr<LocalConsent> service_;
};

LocalConsent::LocalConsent(Settings settings, std::unique_ptr<engine::SideTable> store)
    : settings_(std::move(settings)), store_(std::move(store)) {
    // Like a real service, the status of an earlier run is known before any update.
    if (store_)
        if (auto stored = store_->get(kStatusKey)) status_ = status_from_text(*stored);
}

LocalConsent::~LocalConsent() = default;

void LocalConsent::set_status(ConsentStatus status) {
    status_ = status;
    // The new status holds for this run even if storing it fails or there is no table.
    if (!store_) return;
    std::string error;
    if (!store_->put(kStatusKey, status_key_text(status), &error))
        engine::log::error("consent: the status is not kept: {}", error);
}

void LocalConsent::Update(const ConsentRequestParameters& request,
                          std::function<void(ConsentError)> done) {
    ServiceTasks::count_call();
    ++updates_;
    auto self = shared_from_this();
    ServiceTasks& tasks = ServiceTasks::current();
    tasks.run(settings_.latency_seconds, nullptr,
              [self, request, done = std::move(done), &tasks]() mutable {
                  // The continuation runs on a worker thread, and the hop to the main loop lets
                  // status_ and form_available_ go without a lock. self keeps the service alive
                  // until then.
                  tasks.post_main([self, request, done = std::move(done)] {
                      // An offline update leaves the status and the form flag as they were.
                      if (self->settings_.offline) {
                          if (done) done(ConsentError("the network is unreachable"));
                          return;
                      }
                      ConsentRegion region = self->settings_.region;
                      // With region Other, geography EEA and this device's id in the list, the
                      // region becomes EEA; without the id it stays Other.
                      const auto& debug = request.debug_settings;
                      const auto& ids = debug.test_device_hashed_ids;
                      // A debug geography holds on a test device only.
                      if (debug.geography != DebugGeography::Disabled &&
                          std::find(ids.begin(), ids.end(), self->settings_.device_hashed_id) !=
                              ids.end())
                          region = debug.geography == DebugGeography::EEA ? ConsentRegion::EEA
                                                                          : ConsentRegion::Other;
                      if (region == ConsentRegion::EEA) {
                          self->form_available_ = true;
                          // An answer kept from an earlier run survives: Obtained stays Obtained,
                          // while Unknown or NotRequired becomes Required. The form is available
                          // either way.
                          self->set_status(self->status_ == ConsentStatus::Obtained
                                               ? ConsentStatus::Obtained
                                               : ConsentStatus::Required);
                      } else {
                          self->form_available_ = false;
                          self->set_status(ConsentStatus::NotRequired);
                      }
                      if (done) done(std::nullopt);
                  });
              });
}

ConsentStatus LocalConsent::GetConsentStatus() const {
    ServiceTasks::count_call();
    return status_;
}

bool LocalConsent::IsConsentFormAvailable() const {
    ServiceTasks::count_call();
    return form_available_;
}

void LocalConsent::LoadForm(FormLoaded done) {
    ServiceTasks::count_call();
    auto self = shared_from_this();
    ServiceTasks& tasks = ServiceTasks::current();
    tasks.run(settings_.latency_seconds, nullptr, [self, done = std::move(done), &tasks]() mutable {
        tasks.post_main([self, done = std::move(done)] {
            if (!done) return;
            // Availability is read when the result is delivered, so an update that finishes during
            // the latency counts.
            if (!self->form_available_) {
                done(nullptr, ConsentError("no consent form is available"));
                return;
            }
            done(std::make_shared<LocalConsentForm>(self), std::nullopt);
        });
    });
}

void LocalConsent::show_form(std::function<void(ConsentError)> dismissed) {
    ServiceTasks::count_call();
    // A refused second form must leave before dismissed_ is overwritten, or the first caller would
    // never hear back.
    if (showing_) {
        if (dismissed) dismissed(ConsentError("a consent form is already on screen"));
        return;
    }
    showing_ = true;
    ++forms_shown_;
    dismissed_ = std::move(dismissed);
    // The panel belongs to the service; a strong pointer in its callback could make the service
    // own itself and never be freed.
    std::weak_ptr<LocalConsent> weak = weak_from_this();
    view_ = std::make_unique<View>();
    view_->panel.open([weak](bool consent) {
        if (auto self = weak.lock()) self->answer(consent);
    });
}

void LocalConsent::answer(bool consent) {
    // A second answer to the same form stops here, so the status is stored and the callback run
    // once.
    if (!showing_) return;
    showing_ = false;
    if (view_) view_->panel.close();
    view_.reset();
    // Either answer settles the matter: the status becomes obtained, whatever was chosen.
    set_status(ConsentStatus::Obtained);
    if (store_) {
        std::string error;
        if (!store_->put("answer", consent ? "consent" : "no_consent", &error))
            engine::log::error("consent: the answer is not kept: {}", error);
    }
    // Emptied before the call because the callback may show another form, which stores its own
    // callback in dismissed_.
    auto dismissed = std::move(dismissed_);
    dismissed_ = nullptr;
    if (dismissed) dismissed(std::nullopt);
}

}  // namespace platform
