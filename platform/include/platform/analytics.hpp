#pragma once
// The analytics service: named events, most without parameters, a few with named number or
// text values. The desktop build keeps a local service that appends each event as one JSON line
// to a file (the app's --events-out) and keeps every event in memory for tests and tools.
//
//   platform::Analytics::install(rt, options.events_out);     // app start-up
//   platform::Analytics::current().LogEvent("level_started_4");
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class Runtime;
}

namespace platform {

/// A parameter's value: a 64-bit float or a text.
using AnalyticsValue = std::variant<double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> params;
    bool operator==(const AnalyticsEvent&) const = default;
};

/// Raised by a service that could not take an event.
class AnalyticsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LocalAnalytics;

class Analytics {
  public:
    virtual ~Analytics() = default;

    /// Sends one event. Throws AnalyticsError when the service refuses it; callers catch it
    /// where they call (the game never lets it cross a component).
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& params = {}) = 0;

    /// Makes a LocalAnalytics writing to `events_file` (memory only without one) the service
    /// of `rt`, and returns it.
    static LocalAnalytics& install(engine::Runtime& rt, std::optional<std::string> events_file);
    /// Makes `service` the analytics service of `rt`.
    static void install(engine::Runtime& rt, std::shared_ptr<Analytics> service);
    /// The current runtime's service; a memory-only LocalAnalytics is installed on first use
    /// when none was.
    static Analytics& current();
    /// The current runtime's service when it is a LocalAnalytics (tests read it), else null.
    static LocalAnalytics* local();
};

/// The desktop stand-in: every event is kept in memory and, when a file was given, appended to
/// it as one line `{"name": ..., "params": {...}}` and flushed at once. A line that cannot be
/// written is reported on the error log with the file and the reason; the event stays in memory.
/// Safe to call from any thread.
class LocalAnalytics : public Analytics {
  public:
    explicit LocalAnalytics(std::optional<std::string> events_file = std::nullopt);

    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& params = {}) override;

    /// Events received so far, oldest first.
    std::vector<AnalyticsEvent> events() const;
    /// Just the names, oldest first.
    std::vector<std::string> event_names() const;
    void clear();

    /// While set, every LogEvent throws AnalyticsError with this message and keeps nothing
    /// (a service that is down); nullopt sends normally again.
    void fail_sends_with(std::optional<std::string> message);

    const std::optional<std::string>& events_file() const { return events_file_; }

  private:
    void append_line(const AnalyticsEvent& event);

    mutable std::mutex mutex_;
    std::optional<std::string> events_file_;
    std::vector<AnalyticsEvent> events_;
    std::optional<std::string> failure_;
    bool write_error_logged_ = false;
};

}  // namespace platform
