#pragma once
// The attribution service: it receives what the game's ads earned. The desktop build keeps a
// local service that appends each record as one JSON line to a file (the app's
// --attribution-out), stamped with the calendar's UTC time, and keeps them in memory for tests.
//
//   platform::AdRevenue record(platform::kAttributionSourceHouseAds);
//   record.setRevenue(0.25, "USD");
//   platform::Attribution::current().trackAdRevenue(record);
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace platform {

/// The attribution service's fixed identifier of our ad network.
inline constexpr const char* kAttributionSourceHouseAds = "house_ad_network";

/// One ad-revenue record, made from its source.
class AdRevenue {
  public:
    explicit AdRevenue(std::string source) : source_(std::move(source)) {}
    void setRevenue(double amount, std::string currency) {
        revenue_ = amount;
        currency_ = std::move(currency);
    }
    const std::string& source() const { return source_; }
    double revenue() const { return revenue_; }
    const std::string& currency() const { return currency_; }

  private:
    std::string source_;
    double revenue_ = 0;
    std::string currency_;
};

/// A record as the service kept it.
struct AttributedRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string time;  // UTC, "2026-12-24T10:00:00Z"
};

class LocalAttribution;

class Attribution {
  public:
    virtual ~Attribution() = default;
    virtual void trackAdRevenue(const AdRevenue& record) = 0;

    /// Makes a LocalAttribution writing to `file` (memory only without one) the service of
    /// `rt`, and returns it.
    static LocalAttribution& install(engine::Runtime& rt, std::optional<std::string> file);
    /// The current runtime's service; a memory-only one is installed on first use.
    static Attribution& current();
    static LocalAttribution* local();
};

/// Keeps every record and appends it to the file as `{"source": ..., "revenue": ...,
/// "currency": ..., "time": ...}`, flushed at once. A line that cannot be written is reported
/// once on the error log with the file and the reason; the record stays in memory.
class LocalAttribution : public Attribution {
  public:
    explicit LocalAttribution(std::optional<std::string> file = std::nullopt);
    void trackAdRevenue(const AdRevenue& record) override;
    std::vector<AttributedRevenue> records() const;

  private:
    mutable std::mutex mutex_;
    std::optional<std::string> file_;
    std::vector<AttributedRevenue> records_;
    bool write_error_logged_ = false;
};

}  // namespace platform
