/*
 * Serves text settings by key from two layers: activated values first, then defaults. A fetch
 * reads a file or a loopback address, parses the JSON and parks the result in fetched_; GetValue
 * sees it only after ActivateAsync has moved it to active_ and, when there is a table, saved it
 * for the next run. The asynchronous calls go through ServiceTasks, whose work may run on another
 * thread, so mutex_ guards the values and the status. The callbacks run in the continuation, after
 * the work and outside that lock.
 */
#include "platform/remote_config.hpp"

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/side_table.hpp"
#include "http_get.hpp"
#include "platform/service_tasks.hpp"

namespace platform {
namespace {

// A steady clock keeps the cache age right when the system time is changed.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

const char* json_kind(const nlohmann::json& j) {
    return j.type_name();
}

}  // namespace

void RemoteConfig::install(engine::Runtime& rt, std::shared_ptr<RemoteConfig> service) {
    rt.set_service(std::move(service));
}

// With nothing installed, this installs a local service with default settings and no table, so
// activated values last only for the run.
RemoteConfig& RemoteConfig::current() {
    engine::Runtime& rt = engine::runtime();
    if (auto* service = rt.service<RemoteConfig>()) return *service;
    std::shared_ptr<RemoteConfig> local =
        std::make_shared<LocalRemoteConfig>(LocalRemoteConfig::Settings{}, nullptr);
    return rt.set_service(std::move(local));
}

std::optional<RemoteConfigSource> RemoteConfigSource::parse(const std::string& text,
                                                            std::string* error) {
    RemoteConfigSource source;
    source.text = text;
    if (text.empty()) return source;
    const std::string scheme = "http://";
    if (text.find("://") == std::string::npos) {
        source.kind = Kind::file;
        source.path = text;
        return source;
    }
    auto refuse = [&](const std::string& why) -> std::optional<RemoteConfigSource> {
        if (error) *error = "\"" + text + "\": " + why;
        return std::nullopt;
    };
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (text.rfind(scheme, 0) != 0) return refuse("only http:// addresses are served");
    const std::string rest = text.substr(scheme.size());
    const auto slash = rest.find('/');
    // When there is no slash, npos as the length takes all of rest; the host below relies on the
    // same for a missing colon.
    const std::string authority = rest.substr(0, slash);
    source.path = slash == std::string::npos ? "/" : rest.substr(slash);
    const auto colon = authority.rfind(':');
    source.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // The limit of five digits keeps std::stoi from overflowing: the largest text let through
        // is 99999, which the range check then refuses.
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string::npos)
            return refuse("the port must be a number");
        source.port = std::stoi(port);
        if (source.port < 1 || source.port > 65535) return refuse("the port must be 1 to 65535");
    }
    // This machine only: the game has no business with any other server here.
    if (source.host != "127.0.0.1" && source.host != "localhost")
        return refuse("the address must be on this machine (127.0.0.1 or localhost)");
    source.kind = Kind::http;
    return source;
}

// Accepts all or nothing: {"a":"1","b":2} is refused as a whole because b is a number, so a caller
// never gets half a configuration. An empty object is valid and gives no values.
std::optional<RemoteConfig::Values> parse_remote_values(const std::string& text,
                                                        std::string* error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = std::string("expected a JSON object of texts, got ") + json_kind(doc);
        return std::nullopt;
    }
    RemoteConfig::Values values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            if (error)
                *error = "the value of \"" + key + "\" is " + json_kind(value) + ", not text";
            return std::nullopt;
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

LocalRemoteConfig::LocalRemoteConfig(Settings settings,
                                     std::unique_ptr<engine::SideTable> activated)
    : settings_(std::move(settings)), activated_store_(std::move(activated)) {
    // Values activated in an earlier run apply from the start, before any fetch.
    if (activated_store_) active_ = activated_store_->read_all();
}

LocalRemoteConfig::~LocalRemoteConfig() = default;

void LocalRemoteConfig::SetDefaultsAsync(Values defaults, std::function<void()> done) {
    ServiceTasks::count_call();
    // The captured pointer keeps this object alive until the task is done. shared_from_this needs
    // the object to be owned by a shared_ptr already, as install and current arrange.
    auto self = shared_from_this();
    ServiceTasks::current().run(
        settings_.call_latency_seconds,
        [self, defaults = std::move(defaults)] {
            std::lock_guard lock(self->mutex_);
            // The new set replaces the old one whole; keys missing from it lose their earlier
            // default.
            self->defaults_ = defaults;
        },
        [done = std::move(done)] {
            if (done) done();
        });
}

// Gets the text from the configured source and parses it. It reads only settings_ and takes no
// lock. error must not be null here, since the failure branches write to it unchecked.
std::optional<RemoteConfig::Values> LocalRemoteConfig::transfer(std::string* error) const {
    const auto& source = settings_.source;
    std::string body;
    switch (source.kind) {
        case RemoteConfigSource::Kind::none:
            *error = "no source is configured";
            return std::nullopt;
        case RemoteConfigSource::Kind::file: {
            std::ifstream in(source.path, std::ios::binary);
            if (!in) {
                *error = "cannot read the file";
                return std::nullopt;
            }
            std::ostringstream text;
            text << in.rdbuf();
            body = text.str();
            break;
        }
        case RemoteConfigSource::Kind::http: {
            // Offline blocks only the http source; a file is still read.
            if (settings_.offline) {
                *error = "the network is unreachable";
                return std::nullopt;
            }
            auto answer =
                http_get(source.host, source.port, source.path, settings_.timeout_seconds, error);
            if (!answer) return std::nullopt;
            body = std::move(*answer);
            break;
        }
    }
    return parse_remote_values(body, error);
}

void LocalRemoteConfig::FetchAsync(double max_cache_age_seconds,
                                   std::function<void(bool ok)> done) {
    ServiceTasks::count_call();
    auto self = shared_from_this();
    {
        std::lock_guard lock(mutex_);
        // Set before the task is scheduled, so last_fetch_status() reports Pending as soon as this
        // call returns, unless the work has already finished.
        status_ = LastFetchStatus::Pending;
    }
    auto ok = std::make_shared<bool>(false);
    ServiceTasks::current().run(
        settings_.latency_seconds,
        [self, ok, max_cache_age_seconds] {
            {
                std::lock_guard lock(self->mutex_);
                // A recent result is reused only while it still waits for activation:
                // ActivateAsync empties fetched_, so the next fetch transfers again whatever its
                // age. A maximum age of 0 always transfers, because no age is below 0.
                if (self->fetched_at_ && self->fetched_ &&
                    steady_seconds() - *self->fetched_at_ < max_cache_age_seconds) {
                    self->status_ = LastFetchStatus::Success;
                    *ok = true;
                    return;
                }
            }
            // The transfer runs without the lock, so GetValue on another thread does not wait for
            // a slow server.
            std::string error;
            auto values = self->transfer(&error);
            if (!values) {
                // No source at all is how a run without one plays: not worth an error line.
                if (self->settings_.source.kind == RemoteConfigSource::Kind::none)
                    engine::log::debug("remote configuration: {}", error);
                else
                    engine::log::error("remote configuration: the fetch from {} failed: {}",
                                       self->settings_.source.text, error);
            }
            std::lock_guard lock(self->mutex_);
            self->status_ = values ? LastFetchStatus::Success : LastFetchStatus::Failure;
            // A failed fetch changes only the status; an earlier result not yet activated stays
            // ready.
            if (values) {
                self->fetched_ = std::move(values);
                self->fetched_at_ = steady_seconds();
            }
            *ok = self->status_ == LastFetchStatus::Success;
        },
        [ok, done = std::move(done)] {
            if (done) done(*ok);
        });
}

// Moves the last fetched values into active_, replacing the old set whole. done receives true only
// if the two sets differ: activating {"a":"1"} over the same set reports false, and so does a call
// with nothing fetched.
void LocalRemoteConfig::ActivateAsync(std::function<void(bool changed)> done) {
    ServiceTasks::count_call();
    auto self = shared_from_this();
    auto changed = std::make_shared<bool>(false);
    ServiceTasks::current().run(
        settings_.call_latency_seconds,
        [self, changed] {
            std::lock_guard lock(self->mutex_);
            if (!self->fetched_) return;
            Values values = std::move(*self->fetched_);
            // A moved-from optional still counts as filled, so without the reset a second
            // activation would apply the emptied values.
            self->fetched_.reset();
            if (self->activated_store_) {
                std::string error;
                // The values still apply in this run; only the next run misses them.
                if (!self->activated_store_->replace_all(values, &error))
                    engine::log::error(
                        "remote configuration: the activated values are not kept: {}", error);
            }
            *changed = values != self->active_;
            // The move comes last because both the table and the comparison above still need
            // values.
            self->active_ = std::move(values);
        },
        [changed, done = std::move(done)] {
            if (done) done(*changed);
        });
}

LastFetchStatus LocalRemoteConfig::last_fetch_status() const {
    ServiceTasks::count_call();
    std::lock_guard lock(mutex_);
    return status_;
}

// An activated value wins even when it is empty text. A key in neither layer also gives empty
// text, so the caller cannot tell the two apart.
std::string LocalRemoteConfig::GetValue(const std::string& key) const {
    ServiceTasks::count_call();
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

}  // namespace platform
