/*
 * Converts a week of rewards to and from its stored JSON and builds a new week from hands not yet
 * won. Reading is all or nothing: the first error found ends it through refuse, which returns a
 * reason and no days. Generation filters the catalogue with free_hands, shuffles the result by
 * random keys and deals hands to fixed days, with hints filling the gaps. The only state that
 * outlives a call is the random source, which generate_week advances.
 */
#include "calendar/weekly_rewards.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/random.hpp"

namespace game {

namespace {

// One for each day that can hold a hand: 2, 4, 6 and 7.
constexpr std::size_t kCandidatesPerWeek = 4;

// The type of the target field picks the accepted JSON kind, and nothing is converted: 1 is
// refused for a bool, 2.0 or null for an int. On failure `out` is untouched and `reason` is
// filled. A missing member counts as success, so the caller passes a field that already holds its
// default.
template <typename T>
bool read_member(const nlohmann::json& day, const char* name, T& out, std::string& reason) {
    const auto it = day.find(name);
    if (it == day.end()) return true;  // a missing member keeps its default
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>)
        fits = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        fits = it->is_string();
    else
        fits = it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN &&
               it->get<std::int64_t>() <= INT32_MAX;
    if (!fits) {
        reason = std::string("\"") + name + "\" of a day is not " +
                 (std::is_same_v<T, bool>          ? "true or false"
                  : std::is_same_v<T, std::string> ? "a string"
                                                   : "a 32-bit integer");
        return false;
    }
    out = it->get<T>();
    return true;
}

// Starts from a new result, so days already collected when a later one fails are not returned.
WeeklyRewardsRead refuse(std::string reason) {
    WeeklyRewardsRead read;
    read.unreadable = true;
    read.reason = std::move(reason);
    return read;
}

}  // namespace

std::string weekly_rewards_json(const std::vector<DailyReward>& rewards) {
    // ordered_json writes members in insertion order, where plain json would sort them by name, so
    // the order of the assignments below is the stored order.
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    for (const DailyReward& r : rewards) {
        nlohmann::ordered_json day;
        day["day"] = r.day;
        day["isHand"] = r.isHand;
        day["handId"] = r.handId;
        day["isHint"] = r.isHint;
        day["hintCount"] = r.hintCount;
        day["isBonusHand"] = r.isBonusHand;
        day["bonusHandId"] = r.bonusHandId;
        day["isBonusHint"] = r.isBonusHint;
        day["bonusHintCount"] = r.bonusHintCount;
        days.push_back(std::move(day));
    }
    nlohmann::ordered_json doc;
    doc["rewards"] = std::move(days);
    return doc.dump();
}

WeeklyRewardsRead parse_weekly_rewards(const std::string& text) {
    // With exceptions off, a syntax error comes back as a discarded value, which is tested before
    // anything else.
    const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return refuse("not JSON");
    if (!doc.is_object()) return refuse("not a JSON object");
    const auto rewards = doc.find("rewards");
    if (rewards == doc.end() || !rewards->is_array()) return refuse("no \"rewards\" array");
    // Seven days or none of it: a shorter week would leave days that can never be claimed.
    if (rewards->size() != static_cast<std::size_t>(kDaysInWeek))
        return refuse("\"rewards\" holds " + std::to_string(rewards->size()) + " days, not 7");
    WeeklyRewardsRead read;
    for (const auto& entry : *rewards) {
        if (!entry.is_object()) return refuse("a day is not a JSON object");
        DailyReward r;
        std::string reason;
        if (!read_member(entry, "day", r.day, reason) ||
            !read_member(entry, "isHand", r.isHand, reason) ||
            !read_member(entry, "handId", r.handId, reason) ||
            !read_member(entry, "isHint", r.isHint, reason) ||
            !read_member(entry, "hintCount", r.hintCount, reason) ||
            !read_member(entry, "isBonusHand", r.isBonusHand, reason) ||
            !read_member(entry, "bonusHandId", r.bonusHandId, reason) ||
            !read_member(entry, "isBonusHint", r.isBonusHint, reason) ||
            !read_member(entry, "bonusHintCount", r.bonusHintCount, reason))
            return refuse(reason);
        read.rewards.push_back(std::move(r));
    }
    return read;
}

std::vector<std::string> free_hands(const std::vector<std::string>& all,
                                    const std::vector<std::string>& claimed) {
    std::vector<std::string> out;
    for (const auto& id : all) {
        if (std::find(claimed.begin(), claimed.end(), id) != claimed.end()) continue;
        // The catalogue may repeat an id, so the output is searched too: {a, b, a, c} with b
        // claimed gives {a, c}.
        if (std::find(out.begin(), out.end(), id) != out.end()) continue;
        out.push_back(id);
    }
    return out;
}

std::vector<DailyReward> generate_week(const std::vector<std::string>& all,
                                       const std::vector<std::string>& claimed,
                                       engine::Random& random) {
    // Each free hand gets a sort key of its own; the order of equal keys stays the catalogue's.
    std::vector<std::pair<std::uint32_t, std::string>> keyed;
    // Draws one number per free hand, even for those cut below, so the count of free hands decides
    // how far the random sequence moves.
    for (auto& id : free_hands(all, claimed)) keyed.emplace_back(random.next_u32(), std::move(id));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The cut follows the sort; cutting first would limit the draw to the first four free hands of
    // the catalogue.
    if (keyed.size() > kCandidatesPerWeek) keyed.resize(kCandidatesPerWeek);
    std::size_t next = 0;

    std::vector<DailyReward> week;
    for (int i = 0; i < kDaysInWeek; ++i) {
        DailyReward r;
        r.day = i + 1;
        if (i == 0) {
            r.isHint = true;
            r.hintCount = 1;
        } else if (i == 1 || i == 3 || i == 5) {
            // `next` is shared with day 7, so no entry is dealt twice. With two free hands, days 2
            // and 4 take them, `next` reaches 2, day 6 falls back to hints and day 7 to bonus
            // hints.
            if (next < keyed.size()) {
                r.isHand = true;
                r.handId = keyed[next++].second;
            } else {
                r.isHint = true;
                r.hintCount = 2;
            }
        } else if (i == 2 || i == 4) {
            r.isHint = true;
            r.hintCount = 2;
        } else {
            r.isHint = true;
            r.hintCount = 2;
            if (next < keyed.size()) {
                r.isHand = true;
                r.handId = keyed[next++].second;
            } else {
                r.isBonusHint = true;
                r.bonusHintCount = 2;
            }
        }
        week.push_back(std::move(r));
    }
    return week;
}

}  // namespace game
