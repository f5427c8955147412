/*
 * Scans JSON text as a stream of parse events to find the first value that nests too deep or the
 * first number that overflows a double, building no values. A stack of frames, one per open array
 * or object, gives both the depth and the JSON pointer of the current value. A handler that meets
 * a problem returns false to stop the parse, and json_limit_problem then hands the problem back;
 * other syntax errors leave none recorded. A helper shortens text that is quoted in messages.
 */
#include "scene/json_limits.hpp"

#include <nlohmann/json.hpp>

#include <vector>

#include "scene/scene_data.hpp"

namespace engine::scene {
namespace {

using nlohmann::json;

// Walks the text without building values, keeping the JSON pointer of where it is.
class LimitWatcher final : public nlohmann::json_sax<json> {
  public:
    std::optional<JsonLimitProblem> problem;

    bool null() override { return value_done(); }
    bool boolean(bool) override { return value_done(); }
    bool number_integer(number_integer_t) override { return value_done(); }
    bool number_unsigned(number_unsigned_t) override { return value_done(); }
    bool number_float(number_float_t, const string_t&) override { return value_done(); }
    bool string(string_t&) override { return value_done(); }
    bool binary(binary_t&) override { return value_done(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& name) override {
        frames_.back().key = name;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        // 406 is nlohmann's number overflow; other errors are the parser's to report.
        if (error.id == 406) {
            problem =
                JsonLimitProblem{pointer(), "the number " + brief_text(token) + " is out of range"};
        }
        return false;
    }

  private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };

    std::string pointer() const {
        std::string out;
        for (const Frame& f : frames_) {
            out += '/';
            out += f.array ? std::to_string(f.index) : pointer_token(f.key);
        }
        return out;
    }
    bool value_done() {
        // The index counts finished elements, so while the third element is read it is 2 and
        // pointer() ends in /2.
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool open(bool array) {
        // Checked before the push: 100 open containers are allowed, the 101st is refused, and the
        // pointer names that refused one.
        if (frames_.size() >= kMaxJsonDepth) {
            problem = JsonLimitProblem{
                pointer(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
            return false;
        }
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool close() {
        frames_.pop_back();
        // A closed container is itself a finished value of its parent, so the parent's index moves
        // on.
        return value_done();
    }

    std::vector<Frame> frames_;
};

}  // namespace

std::optional<JsonLimitProblem> json_limit_problem(std::string_view text) {
    LimitWatcher watcher;
    try {
        json::sax_parse(text, &watcher);
    } catch (const json::exception&) {
        // Left to the parser, which reports it with its place.
    }
    return watcher.problem;
}

std::string brief_text(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return std::string(text);
    // With the default limit, a text of 200 keeps its first 80 and gains "... (200 characters)".
    return std::string(text.substr(0, longest)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

}  // namespace engine::scene
