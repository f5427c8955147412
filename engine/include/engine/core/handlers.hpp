#pragma once
// What a button (or any trigger) does when pressed: an ordered list of calls, wired in code or
// in a scene file as registered operations of components ("Panel/Next:GameManager" ->
// "NextLevel"). A failing call is logged and the next one still runs.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace engine {

/// A call of a registered operation on a component.
struct Handler {
    Ref<Component> target;
    std::string operation;
    Argument argument;
};

class Handlers {
  public:
    void add(std::function<void()> call);
    void add(Handler handler);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

    /// Runs every handler in order; one whose target is gone is skipped.
    void invoke() const;

    /// The handlers wired from data, in order (those added from code are not listed).
    std::vector<const Handler*> wired() const;

  private:
    friend struct FieldCodec<Handlers>;
    std::vector<std::variant<std::function<void()>, Handler>> entries_;
};

/// Scene files list the calls: [{"target": "Panel/Next:GameManager", "operation": "NextLevel"},
/// {"target": "...", "operation": "LoadLevel", "argument": "Level07"}]. Once the target is
/// found, its type must have the operation and the argument must fit the operation.
template <>
struct FieldCodec<Handlers> {
    static constexpr const char* kind = "handlers";
    static void load(Handlers& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::ordered_json dump(const Handlers& v);
};

/// Checks that `argument` (absent when null) fits an operation's argument kind and converts it;
/// throws FieldError naming the operation otherwise.
Argument handler_argument(const OperationInfo& operation, const nlohmann::json* argument);

}  // namespace engine
