/*
 * Records game events in memory and, when a file is set, appends each as one line of JSON.
 * LogEvent first honours a set failure, then writes the file, then adds to the list, all under one
 * mutex that the readers and setters also take. The service sits in a per-runtime slot, filled
 * with a default local recorder on first use if nothing was installed.
 */
#include "platform/analytics.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace platform {

namespace {

// The runtime keeps one service object per type; this is ours.
struct AnalyticsSlot {
    std::shared_ptr<Analytics> service;
};

AnalyticsSlot& slot(engine::Runtime& rt) {
    if (auto* s = rt.service<AnalyticsSlot>()) return *s;
    return rt.set_service(std::make_shared<AnalyticsSlot>());
}

// Parameters become keys of one object, so with a repeated name the last value wins.
nlohmann::json to_json(const AnalyticsEvent& event) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& p : event.params)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return {{"name", event.name}, {"params", std::move(params)}};
}

}  // namespace

LocalAnalytics& Analytics::install(engine::Runtime& rt, std::optional<std::string> events_file) {
    auto local = std::make_shared<LocalAnalytics>(std::move(events_file));
    LocalAnalytics& ref = *local;
    slot(rt).service = std::move(local);
    return ref;
}

void Analytics::install(engine::Runtime& rt, std::shared_ptr<Analytics> service) {
    slot(rt).service = std::move(service);
}

Analytics& Analytics::current() {
    AnalyticsSlot& s = slot(engine::runtime());
    if (!s.service) s.service = std::make_shared<LocalAnalytics>();
    return *s.service;
}

// Null when the installed service is of another class; with nothing installed, current() first
// creates a local one.
LocalAnalytics* Analytics::local() {
    return dynamic_cast<LocalAnalytics*>(&current());
}

LocalAnalytics::LocalAnalytics(std::optional<std::string> events_file)
    : events_file_(std::move(events_file)) {}

void LocalAnalytics::LogEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& params) {
    std::lock_guard lock(mutex_);
    // Thrown before anything is written or stored, so a failed send leaves no trace in the file or
    // in events().
    if (failure_) throw AnalyticsError(*failure_);
    AnalyticsEvent event{name, params};
    if (events_file_) append_line(event);
    events_.push_back(std::move(event));
}

// Needs mutex_ held by the caller, since it changes write_error_logged_.
void LocalAnalytics::append_line(const AnalyticsEvent& event) {
    std::ofstream out(*events_file_, std::ios::app);
    if (out) out << to_json(event).dump() << '\n' << std::flush;
    // Tested again because the write or flush may fail after a good open. A success rearms the
    // error: fail, fail, succeed, fail logs two lines.
    if (out) {
        write_error_logged_ = false;
        return;
    }
    // One line per run of failures: a missing folder would otherwise repeat it for every event.
    if (write_error_logged_) return;
    write_error_logged_ = true;
    engine::log::error("analytics: cannot append event \"{}\" to {}: {}", event.name, *events_file_,
                       std::strerror(errno));
}

std::vector<AnalyticsEvent> LocalAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> LocalAnalytics::event_names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    names.reserve(events_.size());
    for (const auto& e : events_) names.push_back(e.name);
    return names;
}

void LocalAnalytics::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

void LocalAnalytics::fail_sends_with(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(message);
}

}  // namespace platform
