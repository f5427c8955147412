#pragma once
// The remote configuration service, by kind: defaults, a fetch with a maximum cache age, the
// activation of fetched values, the status of the last fetch and the value of a key as text.
// Every call completes asynchronously: its continuation runs on a worker thread (see
// service_tasks.hpp) and must post to the main loop whatever touches the game.
//
// The local service fetches a JSON object of key -> text from a file or from an http:// address
// on this machine. Activated values are kept in a table of their own in the preference store's
// file, so the next run starts from them.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
class Runtime;
class SideTable;
}  // namespace engine

namespace platform {

enum class LastFetchStatus { Success, Failure, Pending };

class RemoteConfig {
  public:
    using Values = std::map<std::string, std::string>;

    virtual ~RemoteConfig() = default;
    virtual void SetDefaultsAsync(Values defaults, std::function<void()> done) = 0;
    /// Fetches unless values fetched less than `max_cache_age_seconds` ago are at hand; `done`
    /// is told whether values are now at hand to activate.
    virtual void FetchAsync(double max_cache_age_seconds, std::function<void(bool ok)> done) = 0;
    /// Makes the fetched values the active ones; `done` is told whether anything changed.
    virtual void ActivateAsync(std::function<void(bool changed)> done) = 0;
    virtual LastFetchStatus last_fetch_status() const = 0;
    /// The active value, else the default, else empty text.
    virtual std::string GetValue(const std::string& key) const = 0;

    static void install(engine::Runtime& rt, std::shared_ptr<RemoteConfig> service);
    /// The current runtime's service; a local one without a source when none was installed.
    static RemoteConfig& current();
};

/// Where the local service fetches from: nothing (every fetch fails), a file, or an http://
/// address on this machine.
struct RemoteConfigSource {
    enum class Kind { none, file, http } kind = Kind::none;
    std::string text;  // the path, or the address as given
    std::string host;  // http: the host and port, and the path
    int port = 80;
    std::string path;

    /// Reads a source as the command line gives it. Nothing, with the reason, when it is an
    /// address that is not http:// on this machine.
    static std::optional<RemoteConfigSource> parse(const std::string& text, std::string* error);
};

/// Reads a document of the service: a JSON object whose every value is text. The values, or
/// nothing with the reason.
std::optional<RemoteConfig::Values> parse_remote_values(const std::string& text,
                                                        std::string* error);

class LocalRemoteConfig : public RemoteConfig,
                          public std::enable_shared_from_this<LocalRemoteConfig> {
  public:
    struct Settings {
        RemoteConfigSource source;
        bool offline = false;
        double timeout_seconds = 2.0;        // an http source that answers later has failed
        double latency_seconds = 0.25;       // of a fetch, on top of its transfer
        double call_latency_seconds = 0.02;  // of defaults and activation
    };

    /// `activated` holds the values activated in earlier runs and keeps what is activated now;
    /// null keeps them in memory only.
    LocalRemoteConfig(Settings settings, std::unique_ptr<engine::SideTable> activated);
    ~LocalRemoteConfig() override;

    void SetDefaultsAsync(Values defaults, std::function<void()> done) override;
    void FetchAsync(double max_cache_age_seconds, std::function<void(bool ok)> done) override;
    void ActivateAsync(std::function<void(bool changed)> done) override;
    LastFetchStatus last_fetch_status() const override;
    std::string GetValue(const std::string& key) const override;

  private:
    /// One transfer from the source: the values, or nothing with the reason.
    std::optional<Values> transfer(std::string* error) const;

    const Settings settings_;
    std::unique_ptr<engine::SideTable> activated_store_;
    mutable std::mutex mutex_;
    Values defaults_;
    Values active_;
    std::optional<Values> fetched_;     // fetched and not yet activated
    std::optional<double> fetched_at_;  // steady seconds of the last successful fetch
    LastFetchStatus status_ = LastFetchStatus::Pending;  // until a fetch has ended
};

}  // namespace platform
