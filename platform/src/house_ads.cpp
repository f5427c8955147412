/*
 * Acts as an ad network whose ads the game draws itself. Settings give each format its latency,
 * length and value, and options choose whether ads fill, fail to show or load slowly. A load
 * answers later through ServiceTasks with an ad object or an error; the ad's Show() hands it to
 * the network, which has at most one full-screen ad up at a time. While it is up, frame() handles
 * reward, input and closing, and paint() draws it over the banners. Ads refer to the network
 * weakly, while the network keeps its banners and the ad on screen alive.
 */
#include "platform/house_ads.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/overlay.hpp"
#include "engine/render/screen.hpp"
#include "house_ad_view.hpp"
#include "platform/service_tasks.hpp"

namespace platform {

// ---- settings ----------------------------------------------------------------------------------

namespace {

// Overwrites only the settings the document names, so an absent format or key keeps its default
// and counts as success. The first bad entry stops the reading with a message that starts with its
// place, such as "/rewarded/length: expected seconds from 0 to 3600"; both ends of that range are
// accepted. Entries read before the bad one are already in `format`, so on false the caller has to
// drop the result, as parse() does.
bool read_format(const nlohmann::json& doc, const char* key, HouseAdFormat& format,
                 std::string& error) {
    // Must come before doc[key]: on a const document, indexing a key that is absent is undefined.
    if (!doc.contains(key)) return true;
    const nlohmann::json& f = doc[key];
    const std::string where = std::string("/") + key;
    if (!f.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    for (const auto& [name, value] : f.items()) {
        const std::string at = where + "/" + name;
        if (name == "fill") {
            if (!value.is_boolean()) return error = at + ": expected true or false", false;
            format.fill = value.get<bool>();
        } else if (name == "load_latency" || name == "length" || name == "close_after") {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 3600)
                return error = at + ": expected seconds from 0 to 3600", false;
            (name == "load_latency" ? format.load_latency
             : name == "length"     ? format.length
                                    : format.close_after) = value.get<double>();
        } else if (name == "revenue_micros") {
            // Refuses 1.0 as well: JSON numbers written with a fraction are read as floats, not
            // integers.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0)
                return error = at + ": expected a whole number of micros, 0 or more", false;
            format.revenue_micros = value.get<std::int64_t>();
        } else {
            // Unknown names are errors, so a misspelt setting is reported instead of silently
            // leaving the default in force.
            return error = at + ": unknown setting", false;
        }
    }
    return true;
}

}  // namespace

// Checks in stages and keeps the first problem in `why`; each later stage runs only while `why` is
// empty. Returns either complete settings or nothing, so a half-read document never reaches the
// caller. `name` only prefixes the message, and `error` may be null.
std::optional<HouseAdSettings> HouseAdSettings::parse(const std::string& text,
                                                      const std::string& name, std::string* error) {
    HouseAdSettings settings;
    std::string why;
    // With exceptions turned off, malformed text comes back as a discarded value that the next
    // test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
    } else if (!doc.is_object()) {
        why = "/: expected an object";
    } else {
        for (const auto& item : doc.items()) {
            // "about" is accepted here but not read below.
            static const char* known[] = {"banner",   "rectangle", "interstitial", "rewarded",
                                          "app_open", "currency",  "about"};
            const std::string& key = item.key();
            if (std::find_if(std::begin(known), std::end(known),
                             [&](const char* k) { return key == k; }) == std::end(known)) {
                why = "/" + key + ": unknown setting";
                break;
            }
        }
        if (why.empty() && doc.contains("currency")) {
            const auto& c = doc["currency"];
            if (!c.is_string() || c.get<std::string>().size() != 3)
                why = "/currency: expected a three-letter currency code";
            else
                settings.currency = c.get<std::string>();
        }
        if (why.empty()) {
            // The && chain stops at the first format that fails, so a later one cannot overwrite
            // its message.
            read_format(doc, "banner", settings.banner, why) &&
                read_format(doc, "rectangle", settings.rectangle, why) &&
                read_format(doc, "interstitial", settings.interstitial, why) &&
                read_format(doc, "rewarded", settings.rewarded, why) &&
                read_format(doc, "app_open", settings.app_open, why);
        }
    }
    if (!why.empty()) {
        if (error) *error = name + ": " + why;
        return std::nullopt;
    }
    return settings;
}

// The path doubles as the name in parse()'s messages, so errors in the content also say which file
// they came from.
std::optional<HouseAdSettings> HouseAdSettings::load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

// Matches the exact spelling, with a hyphen in "fail-show"; anything else gives nullopt and leaves
// the choice to the caller.
std::optional<HouseAdMode> house_ad_mode(const std::string& name) {
    if (name == "fill") return HouseAdMode::fill;
    if (name == "nofill") return HouseAdMode::nofill;
    if (name == "fail-show") return HouseAdMode::fail_show;
    if (name == "slow") return HouseAdMode::slow;
    return std::nullopt;
}

std::optional<HouseAdClose> house_ad_close(const std::string& name) {
    if (name == "complete") return HouseAdClose::complete;
    if (name == "early") return HouseAdClose::early;
    return std::nullopt;
}

// These spellings are also the format keys that the settings parser accepts.
const char* house_ad_kind_name(HouseAdKind kind) {
    switch (kind) {
        case HouseAdKind::banner:
            return "banner";
        case HouseAdKind::rectangle:
            return "rectangle";
        case HouseAdKind::interstitial:
            return "interstitial";
        case HouseAdKind::rewarded:
            return "rewarded";
        case HouseAdKind::app_open:
            return "app_open";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn when a new kind is not handled.
    return "?";
}

// ---- the ads -----------------------------------------------------------------------------------

namespace {

constexpr const char* kNoFill = "no fill";
constexpr const char* kCannotPresent = "the ad could not be presented";

// The shared part of the three full-screen ads, generic over the interface each one implements. An
// ad is good for one Show(): shown_ and destroyed_ are set once and never cleared. The network is
// held weakly, so an ad the game still keeps does not prolong the network's life.
template <class Base>
class HouseFullScreen : public Base {
  public:
    HouseFullScreen(std::weak_ptr<HouseAdNetwork> network, HouseAdKind kind, std::string id)
        : network_(std::move(network)), kind_(kind), id_(std::move(id)) {}

    bool CanShowAd() const override {
        ServiceTasks::count_call();
        return !shown_ && !destroyed_ && !network_.expired();
    }
    void Destroy() override {
        ServiceTasks::count_call();
        destroyed_ = true;
    }

  protected:
    // `self` is passed in because enable_shared_from_this sits in the derived classes; the shared
    // pointer keeps the ad alive while the network shows it. If the network is gone, the call ends
    // without any event.
    void present(std::shared_ptr<FullScreenAd> self, std::function<void(const AdReward&)> earned) {
        ServiceTasks::count_call();
        auto network = network_.lock();
        if (!network) return;
        if (shown_ || destroyed_) {
            // The network says no on the next frame, as it would for any ad it cannot present.
            fail_later(std::move(self));
            return;
        }
        // Set before the network decides, so an ad that is refused because another one is up is
        // used up too.
        shown_ = true;
        network->show(std::move(self), kind_, id_, std::move(earned));
    }
    // The callback owns the ad until it has run, and looks the handler up only then, so one
    // assigned after Show() but before the dispatch is still called.
    static void fail_later(std::shared_ptr<FullScreenAd> ad) {
        engine::runtime().dispatcher().post([ad] {
            if (auto f = ad->OnAdFullScreenContentFailed) f(kCannotPresent);
        });
    }
    const std::string& id() const { return id_; }

  private:
    std::weak_ptr<HouseAdNetwork> network_;
    HouseAdKind kind_;
    std::string id_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class HouseInterstitial : public HouseFullScreen<InterstitialAd>,
                          public std::enable_shared_from_this<HouseInterstitial> {
  public:
    using HouseFullScreen::HouseFullScreen;
    void Show() override { present(shared_from_this(), nullptr); }
};

class HouseAppOpen : public HouseFullScreen<AppOpenAd>,
                     public std::enable_shared_from_this<HouseAppOpen> {
  public:
    using HouseFullScreen::HouseFullScreen;
    void Show() override { present(shared_from_this(), nullptr); }
};

class HouseRewarded : public HouseFullScreen<RewardedAd>,
                      public std::enable_shared_from_this<HouseRewarded> {
  public:
    // The response text is composed when the load is answered and stays the same for the ad's
    // life.
    HouseRewarded(std::weak_ptr<HouseAdNetwork> network, std::string id, std::string response)
        : HouseFullScreen(std::move(network), HouseAdKind::rewarded, std::move(id)),
          response_(std::move(response)) {}
    void Show(std::function<void(const AdReward&)> earned) override {
        present(shared_from_this(), std::move(earned));
    }
    std::string GetResponseInfo() const override { return response_; }

  private:
    std::string response_;
};

}  // namespace

// A banner that is on screen only when it is loaded, visible and not destroyed. LoadAd() and
// Show() may come in either order, so both end in pay_if_seen(). The object draws nothing itself;
// the network asks on_screen() and paints it.
class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
  public:
    HouseBanner(std::weak_ptr<HouseAdNetwork> network, HouseAdKind kind, std::string id)
        : network_(std::move(network)), kind_(kind), id_(std::move(id)) {}

    void LoadAd() override {
        ServiceTasks::count_call();
        auto network = network_.lock();
        if (!network || destroyed_) return;
        // Weak, so a pending load does not keep the banner alive; the callback checks again, as it
        // may have been destroyed while waiting.
        std::weak_ptr<HouseBanner> self = weak_from_this();
        network->load_later(kind_, [self](bool filled) {
            auto banner = self.lock();
            if (!banner || banner->destroyed_) return;
            if (filled) {
                banner->loaded_ = true;
                // A new load is a new impression: load, show, hide and show pay once, and another
                // load while visible pays a second time.
                banner->paid_for_load_ = false;
                if (auto f = banner->OnBannerAdLoaded) f();
                // Tested after the handler, which may itself have shown, hidden or destroyed the
                // banner.
                banner->pay_if_seen();
            } else if (auto f = banner->OnBannerAdLoadFailed) {
                // A failed load leaves loaded_ alone, so a banner filled earlier stays on screen.
                f(kNoFill);
            }
        });
    }
    void Show() override {
        ServiceTasks::count_call();
        if (destroyed_) return;
        visible_ = true;
        pay_if_seen();
    }
    void Hide() override {
        ServiceTasks::count_call();
        visible_ = false;
    }
    // Only marks the banner. The network still holds it until add_banner() next clears out the
    // destroyed ones, and on_screen() is false from here on.
    void Destroy() override {
        ServiceTasks::count_call();
        destroyed_ = true;
        visible_ = false;
    }

    bool on_screen() const { return !destroyed_ && loaded_ && visible_; }
    bool destroyed() const { return destroyed_; }
    HouseAdKind kind() const { return kind_; }

  private:
    // Each load is one impression once it is seen.
    void pay_if_seen() {
        if (!on_screen() || paid_for_load_) return;
        // Marked before the handler runs, so a handler that calls Show() again cannot be paid
        // twice for one load. The load counts as paid even when no handler is set.
        paid_for_load_ = true;
        auto network = network_.lock();
        if (auto f = OnAdPaid; network && f) f(network->value_of(kind_));
    }

    std::weak_ptr<HouseAdNetwork> network_;
    HouseAdKind kind_;
    std::string id_;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
    bool paid_for_load_ = false;
};

// ---- the network -------------------------------------------------------------------------------

struct HouseAdNetwork::Showing {
    // Keeps the ad alive while it is up, even if the game lets go of its own pointer.
    std::shared_ptr<FullScreenAd> ad;
    HouseAdKind kind;
    std::string ad_unit_id;
    double opened_at = 0;  // real time
    // Copied from the format when the ad opens, in seconds, as is close_after.
    double length = 0;
    double close_after = 0;
    std::function<void(const AdReward&)> earned;
    // Makes the reward a one-time event, and also allows closing before close_after has passed.
    bool rewarded = false;
    int creative = 0;
};

// The frame hook and the overlay pass hold the network weakly, so they turn into no-ops once it is
// gone instead of keeping it alive. It has to be owned by a shared_ptr, because the loads and
// banners use weak_from_this().
std::shared_ptr<HouseAdNetwork> HouseAdNetwork::install(engine::Runtime& rt,
                                                        HouseAdOptions options) {
    auto network = std::make_shared<HouseAdNetwork>(std::move(options));
    AdNetwork::install(rt, network);
    std::weak_ptr<HouseAdNetwork> weak = network;
    // After the clocks, so every input hook of the frame has run: what the ad takes, nothing
    // after it sees.
    rt.hooks().after_time.add([weak](engine::Runtime&) {
        if (auto n = weak.lock()) n->frame();
    });
    engine::add_overlay_pass(rt, [weak](engine::OverlayPainter& painter) {
        if (auto n = weak.lock()) n->paint(painter);
    });
    return network;
}

HouseAdNetwork::HouseAdNetwork(HouseAdOptions options) : options_(std::move(options)) {}

// The runtime that holds it is going away: there is no sound left to let go on.
HouseAdNetwork::~HouseAdNetwork() = default;

// Completion is posted rather than called here, so the caller's own code finishes first. An empty
// function is simply skipped.
void HouseAdNetwork::Initialize(std::function<void()> on_complete) {
    ServiceTasks::count_call();
    if (on_complete) engine::runtime().dispatcher().post(std::move(on_complete));
}

// The reference points into options_, so it is valid as long as the network is.
const HouseAdFormat& HouseAdNetwork::format(HouseAdKind kind) const {
    const HouseAdSettings& s = options_.settings;
    switch (kind) {
        case HouseAdKind::banner:
            return s.banner;
        case HouseAdKind::rectangle:
            return s.rectangle;
        case HouseAdKind::interstitial:
            return s.interstitial;
        case HouseAdKind::rewarded:
            return s.rewarded;
        case HouseAdKind::app_open:
            return s.app_open;
    }
    return s.banner;
}

AdValue HouseAdNetwork::value_of(HouseAdKind kind) const {
    return {format(kind).revenue_micros, options_.settings.currency};
}

// The common path of the loads: fill and latency are settled now, the answer comes later. `answer`
// is called on the main thread with whether an ad is there, and is dropped if the network has been
// destroyed by then.
void HouseAdNetwork::load_later(HouseAdKind kind, std::function<void(bool filled)> answer) {
    const HouseAdFormat& f = format(kind);
    // Slow mode multiplies by ten: a latency of 0.5 s becomes 5 s.
    const double latency = f.load_latency * (options_.mode == HouseAdMode::slow ? 10.0 : 1.0);
    // Either side can refuse: the nofill mode empties each format, while `fill` set to false
    // empties just its own.
    const bool filled = options_.mode != HouseAdMode::nofill && f.fill;
    ServiceTasks& tasks = ServiceTasks::current();
    // Tested inside the posted callback, just before the answer, so a network destroyed during the
    // wait is noticed.
    std::weak_ptr<bool> alive = alive_;
    tasks.run(
        latency, [] {},
        [&tasks, alive, filled, answer = std::move(answer)] {
            tasks.post_main([alive, filled, answer] {
                if (alive.lock()) answer(filled);
            });
        });
}

// Clears out destroyed banners only when a new one arrives; until then they stay in the list and
// are skipped because they are not on screen.
void HouseAdNetwork::add_banner(const std::shared_ptr<HouseBanner>& banner) {
    std::erase_if(banners_, [](const std::shared_ptr<HouseBanner>& b) { return b->destroyed(); });
    banners_.push_back(banner);
}

// The callback gets either an ad with an empty error or a null ad with a reason, as with the other
// two full-screen loads. Without a callback the result is discarded and no ad object is made.
void HouseAdNetwork::LoadInterstitial(const std::string& ad_unit_id, InterstitialLoaded on_loaded) {
    ServiceTasks::count_call();
    std::weak_ptr<HouseAdNetwork> self = weak_from_this();
    load_later(HouseAdKind::interstitial, [self, ad_unit_id,
                                           done = std::move(on_loaded)](bool filled) {
        if (!done) return;
        if (!filled) return done(nullptr, kNoFill);
        done(std::make_shared<HouseInterstitial>(self, HouseAdKind::interstitial, ad_unit_id), "");
    });
}

void HouseAdNetwork::LoadRewarded(const std::string& ad_unit_id, RewardedLoaded on_loaded) {
    ServiceTasks::count_call();
    std::weak_ptr<HouseAdNetwork> self = weak_from_this();
    // Read when the load starts, so the response names the number that was next at that moment,
    // however long the load takes.
    const int creative = next_creative_;
    load_later(HouseAdKind::rewarded, [self, ad_unit_id, creative,
                                       done = std::move(on_loaded)](bool filled) {
        if (!done) return;
        if (!filled) return done(nullptr, "Code: 3, Message: " + std::string(kNoFill));
        const std::string response = "{\"network\": \"house\", \"ad_unit\": \"" + ad_unit_id +
                                     "\", \"creative\": " + std::to_string(creative) + "}";
        done(std::make_shared<HouseRewarded>(self, ad_unit_id, response), "");
    });
}

void HouseAdNetwork::LoadAppOpen(const std::string& ad_unit_id, AppOpenLoaded on_loaded) {
    ServiceTasks::count_call();
    std::weak_ptr<HouseAdNetwork> self = weak_from_this();
    load_later(HouseAdKind::app_open, [self, ad_unit_id, done = std::move(on_loaded)](bool filled) {
        if (!done) return;
        if (!filled) return done(nullptr, kNoFill);
        done(std::make_shared<HouseAppOpen>(self, HouseAdKind::app_open, ad_unit_id), "");
    });
}

// The banner comes back empty and hidden: it needs LoadAd() and Show() before it appears. The
// network keeps its own pointer, so it stays in the list until it is destroyed.
std::shared_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string& ad_unit_id,
                                                         BannerSize size, BannerPosition) {
    ServiceTasks::count_call();
    // The place follows the size: the adaptive banner spans the bottom, the rectangle sits at
    // the bottom right.
    auto banner = std::make_shared<HouseBanner>(
        weak_from_this(),
        size == BannerSize::MediumRectangle ? HouseAdKind::rectangle : HouseAdKind::banner,
        ad_unit_id);
    add_banner(banner);
    return banner;
}

// Puts the ad on screen at once, but delivers its events later. A refusal comes first and leaves
// the ad already showing, the sound and the creative counter untouched.
void HouseAdNetwork::show(std::shared_ptr<FullScreenAd> ad, HouseAdKind kind,
                          const std::string& ad_unit_id,
                          std::function<void(const AdReward&)> earned) {
    if (!ad) return;
    // One full-screen ad at a time: a second is answered with a failure, not queued.
    if (options_.mode == HouseAdMode::fail_show || showing_) {
        engine::runtime().dispatcher().post([ad] {
            if (auto f = ad->OnAdFullScreenContentFailed) f(kCannotPresent);
        });
        return;
    }
    engine::Runtime& rt = engine::runtime();
    const HouseAdFormat& f = format(kind);
    showing_ = std::make_unique<Showing>();
    showing_->ad = ad;
    showing_->kind = kind;
    showing_->ad_unit_id = ad_unit_id;
    showing_->opened_at = rt.time().realtime();
    showing_->length = f.length;
    showing_->close_after = f.close_after;
    showing_->earned = std::move(earned);
    showing_->creative = next_creative();
    // Undone in close_showing(), so each way of closing has to go through there.
    engine::set_audio_paused(rt, true);
    engine::log::info("house ad {} on screen ({})", house_ad_kind_name(kind), ad_unit_id);
    // The ad's events come on the next frame, as a network's would; copies, because a handler
    // may replace them.
    rt.dispatcher().post([ad, value = value_of(kind)] {
        if (auto opened = ad->OnAdFullScreenContentOpened) opened();
        if (auto impression = ad->OnAdImpressionRecorded) impression();
        if (auto paid = ad->OnAdPaid) paid(value);
    });
}

bool HouseAdNetwork::full_screen_on_screen() const {
    return showing_ != nullptr;
}

// A snapshot for the painter and for press_close(), worked out afresh from the clock on each call.
// It is empty without an ad, and also without a current runtime, since there is no clock to read.
std::optional<HouseAdNetwork::FullScreenView> HouseAdNetwork::full_screen() const {
    if (!showing_ || !engine::Runtime::has_current()) return std::nullopt;
    FullScreenView view{showing_->kind, showing_->ad_unit_id};
    view.elapsed = engine::runtime().time().realtime() - showing_->opened_at;
    view.length = showing_->length;
    view.rewarded = showing_->rewarded;
    // With close_after 5 and length 30, a rewarded ad can be closed from 5 s on, without the
    // reward until 30. With close_after 40, earning the reward at 30 opens the button at once.
    // frame() repeats this rule, so the two have to change together.
    view.may_close = showing_->rewarded || view.elapsed >= showing_->close_after;
    view.creative = showing_->creative;
    // At 3.2 s of a close_after of 5 this is 1.8, which the painter rounds up to 2.
    view.close_in = view.may_close ? 0.0 : showing_->close_after - view.elapsed;
    return view;
}

// Closes by the same rule as the button on screen; false means there was no ad or it could not be
// closed yet.
bool HouseAdNetwork::press_close() {
    const auto view = full_screen();
    if (!view || !view->may_close) return false;
    close_showing();
    return true;
}

// The single way out for an ad, used by both frame() and press_close(). Does nothing when no ad is
// up.
void HouseAdNetwork::close_showing() {
    if (!showing_) return;
    // Moved out before the handler runs, so a handler that shows the next ad finds the place free.
    // The local also keeps the closed ad alive until its handler has returned.
    std::unique_ptr<Showing> closing = std::move(showing_);
    // Before the handler as well: if that opens another ad, the pause it sets is not undone here.
    engine::set_audio_paused(engine::runtime(), false);
    engine::log::info("house ad {} closed", house_ad_kind_name(closing->kind));
    if (auto closed = closing->ad->OnAdFullScreenContentClosed) closed();
}

// Runs once per frame while an ad is up. The reward is settled first, then the close is decided
// from this frame's input, then the input is swallowed, and the ad is closed last.
void HouseAdNetwork::frame() {
    if (!showing_) return;  // the steady frame: one test, nothing else
    engine::Runtime& rt = engine::runtime();
    engine::Input& input = rt.input();
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    Showing& s = *showing_;
    const double elapsed = rt.time().realtime() - s.opened_at;
    // Settled before the close test, so a press in the very frame the length is reached still
    // earns the reward.
    if (s.kind == HouseAdKind::rewarded && !s.rewarded && elapsed >= s.length) {
        // Set before the handler, so it cannot be granted a second time.
        s.rewarded = true;
        // Calls a copy, because a handler that closes the ad destroys the Showing that holds the
        // original.
        if (auto earned = s.earned) earned(AdReward{"reward", 1});
        if (!showing_) return;  // the reward's handler closed it
    }
    // The same rule as in full_screen(), which decides whether the button is drawn.
    const bool may_close = s.rewarded || elapsed >= s.close_after;
    bool close = false;
    if (may_close) {
        // "AC Back" is the back key of Android devices; it and Escape work only once the ad may be
        // closed.
        close = input.key_went_down("Escape") || input.key_went_down("AC Back");
        const engine::Rect button = house_ad_close_button(screen);
        if (input.pointer_went_down() && button.contains(input.pointer_position())) close = true;
        for (int i = 0; i < input.touch_count(); ++i)
            if (input.touch(i).phase == engine::TouchPhase::began &&
                button.contains(input.touch(i).position))
                close = true;
    }
    // With no player to press anything, the ad closes itself, and neither rule looks at
    // close_after. For a length of 30, `early` closes at 15 s, before a reward is due, and
    // `complete` at 30.
    if (options_.headless) {
        if (options_.close == HouseAdClose::early && !s.rewarded && elapsed >= s.length * 0.5)
            close = true;
        if (options_.close == HouseAdClose::complete && elapsed >= s.length &&
            (s.kind != HouseAdKind::rewarded || s.rewarded))
            close = true;
    }
    // Nothing under the ad is pressed, dragged or keyed while it is up.
    input.swallow_frame();
    // Closed after the swallowing, so the press that dismissed the ad cannot also reach the game
    // in this frame.
    if (close) close_showing();
}

// A width of 1080 gives 172.8; below 312.5 the minimum of 50 takes over.
float HouseAdNetwork::adaptive_banner_height(engine::Vec2 screen) {
    // An adaptive banner on a portrait phone: about a seventh of the width, at least 50 dp.
    return std::max(screen.x * 0.16f, 50.0f);
}

// For a width of 1080 this is 558 x 465 at (500.4, 194.4). The bottom banner's band is left free
// even while no banner is shown, so the rectangle does not jump when one appears.
engine::Rect HouseAdNetwork::rectangle_rect(engine::Vec2 screen) {
    // 300 x 250 dp on a 360 dp wide screen, scaled with the screen; at the bottom right, above
    // the bottom banner's band.
    const float w = screen.x * (300.0f / 360.0f) * 0.62f;
    const float h = w * (250.0f / 300.0f);
    const float margin = screen.x * 0.02f;
    return {screen.x - w - margin, adaptive_banner_height(screen) + margin, w, h};
}

// Rectangles do not count, and the first banner found is enough, because the height depends only
// on the screen. 0 means there is no banner to make room for.
float HouseAdNetwork::bottom_banner_height() const {
    for (const auto& b : banners_)
        if (b->kind() == HouseAdKind::banner && b->on_screen())
            return adaptive_banner_height({static_cast<float>(engine::Screen::width()),
                                           static_cast<float>(engine::Screen::height())});
    return 0;
}

// Uses the same rectangles as paint(), so a change of layout has to be made in both.
std::vector<HouseAdNetwork::BannerPlace> HouseAdNetwork::banners_on_screen() const {
    std::vector<BannerPlace> places;
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    for (const auto& b : banners_) {
        if (!b->on_screen()) continue;
        if (b->kind() == HouseAdKind::banner)
            places.push_back({b->kind(), {0, 0, screen.x, adaptive_banner_height(screen)}});
        else
            places.push_back({b->kind(), rectangle_rect(screen)});
    }
    return places;
}

void HouseAdNetwork::paint(engine::OverlayPainter& painter) const {
    const engine::Vec2 screen = painter.screen_size();
    // Counts only banners on screen, so hiding one shifts the number, and with it the creative, of
    // those after it.
    int index = 0;
    for (const auto& b : banners_) {
        if (!b->on_screen()) continue;
        if (b->kind() == HouseAdKind::banner)
            paint_house_banner(painter, {0, 0, screen.x, adaptive_banner_height(screen)}, index);
        else
            paint_house_rectangle(painter, rectangle_rect(screen), index);
        ++index;
    }
    // Last, so the full-screen ad covers the banners.
    if (const auto view = full_screen()) paint_house_full_screen(painter, *view);
}

}  // namespace platform
