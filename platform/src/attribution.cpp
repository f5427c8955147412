/*
 * Keeps ad revenue reports in memory and, when a file is set, appends each as a JSON line. One
 * service lives in a slot per runtime; current() creates a default one if the slot is empty.
 * trackAdRevenue stamps the record with the calendar's time before it takes the mutex, which then
 * covers both the file and the list.
 */
#include "platform/attribution.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/calendar_clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "platform/calendar.hpp"

namespace platform {
namespace {

struct AttributionSlot {
    std::shared_ptr<Attribution> service;
};

AttributionSlot& slot(engine::Runtime& rt) {
    if (auto* s = rt.service<AttributionSlot>()) return *s;
    return rt.set_service(std::make_shared<AttributionSlot>());
}

}  // namespace

LocalAttribution& Attribution::install(engine::Runtime& rt, std::optional<std::string> file) {
    auto local = std::make_shared<LocalAttribution>(std::move(file));
    LocalAttribution& ref = *local;
    slot(rt).service = std::move(local);
    return ref;
}

Attribution& Attribution::current() {
    AttributionSlot& s = slot(engine::runtime());
    if (!s.service) s.service = std::make_shared<LocalAttribution>();
    return *s.service;
}

// Null when the service in the slot is of another class.
LocalAttribution* Attribution::local() {
    return dynamic_cast<LocalAttribution*>(&current());
}

LocalAttribution::LocalAttribution(std::optional<std::string> file) : file_(std::move(file)) {}

void LocalAttribution::trackAdRevenue(const AdRevenue& record) {
    // floor rounds down to whole seconds for negative times too: 12.9 gives 12, and -0.5 gives -1
    // where a plain cast would give 0.
    AttributedRevenue kept{record.source(), record.revenue(), record.currency(),
                           engine::CalendarClock::format_instant(
                               static_cast<std::int64_t>(std::floor(Calendar::UtcNow())))};
    std::lock_guard lock(mutex_);
    if (file_) {
        // The ordered type keeps the keys as written here; plain json would sort them by name.
        const nlohmann::ordered_json line = {{"source", kept.source},
                                             {"revenue", kept.revenue},
                                             {"currency", kept.currency},
                                             {"time", kept.time}};
        std::ofstream out(*file_, std::ios::app);
        out << line.dump() << '\n';
        out.flush();
        if (!out && !write_error_logged_) {
            write_error_logged_ = true;
            engine::log::error("cannot write ad revenue to {}: {}", *file_, std::strerror(errno));
        }
    }
    // Kept in memory even when the file could not be written.
    records_.push_back(std::move(kept));
}

std::vector<AttributedRevenue> LocalAttribution::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

}  // namespace platform
