#pragma once
// The culture the claim time is written and read in: the general date-and-time form (short date,
// long time, whole seconds, no zone) of one culture of a small table of our own. A text one
// culture writes may not parse in another, as after a change of the device's language.
//
//   invariant  MM/dd/yyyy HH:mm:ss     12/24/2026 09:05:00   (the default)
//   en-US      M/d/yyyy h:mm:ss tt     12/24/2026 9:05:00 AM
//   fr-FR      dd/MM/yyyy HH:mm:ss     24/12/2026 09:05:00
//   de-DE      dd.MM.yyyy HH:mm:ss     24.12.2026 09:05:00
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ClaimTimeCulture {
  public:
    /// The names of the table, in its order.
    static std::vector<std::string> names();
    /// "invariant, en-US, fr-FR, de-DE": for messages.
    static std::string name_list();
    /// The culture of that name (exact spelling); nothing for a name not in the table.
    static std::optional<ClaimTimeCulture> find(std::string_view name);
    static ClaimTimeCulture invariant();

    /// The game's culture (the invariant one until set).
    static const ClaimTimeCulture& current();
    static void set_current(const ClaimTimeCulture& culture);

    const std::string& name() const { return name_; }

    /// `seconds` since the epoch (UTC), cut to the whole second, as this culture writes it.
    std::string format(std::int64_t seconds) const;
    /// The text read back as UTC seconds since the epoch; nothing when this culture does not
    /// read it (wrong separators, fields out of range, a date that does not exist, anything more).
    std::optional<std::int64_t> parse(std::string_view text) const;

  private:
    enum class Order { month_first, day_first };
    ClaimTimeCulture(std::string name, Order order, char separator, bool two_digit_fields,
                     bool twelve_hour)
        : name_(std::move(name)),
          order_(order),
          separator_(separator),
          padded_(two_digit_fields),
          twelve_hour_(twelve_hour) {}

    std::string name_;
    Order order_ = Order::month_first;
    char separator_ = '/';
    bool padded_ = true;  // day, month and hour written with two digits
    bool twelve_hour_ = false;
};

}  // namespace game
