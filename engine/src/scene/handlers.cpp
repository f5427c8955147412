/*
 * Holds lists of calls to run on an event, each either a C++ function or a component operation
 * named in scene data. Loading happens in two stages: the JSON shape is checked at once, while the
 * target and its argument are filled in by a deferred step that has the component. Invoking looks
 * the operation up again by name on the target's type and runs it through Runtime::guarded.
 * Dumping writes the list back as JSON, with a placeholder for C++ functions.
 */
#include "engine/core/handlers.hpp"

#include <climits>
#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

void Handlers::add(std::function<void()> call) {
    entries_.emplace_back(std::move(call));
}

void Handlers::add(Handler handler) {
    entries_.emplace_back(std::move(handler));
}

// The pointers lead into entries_, so adding or clearing handlers makes them invalid. Plain C++
// functions are left out.
std::vector<const Handler*> Handlers::wired() const {
    std::vector<const Handler*> out;
    for (auto& e : entries_)
        if (auto* h = std::get_if<Handler>(&e)) out.push_back(h);
    return out;
}

void Handlers::invoke() const {
    // A handler may change this list (a button that rewires itself): run what was there.
    const auto snapshot = entries_;
    for (auto& entry : snapshot) {
        if (auto* call = std::get_if<std::function<void()>>(&entry)) {
            Runtime::guarded(nullptr, "handler", *call);
            continue;
        }
        const Handler& h = std::get<Handler>(entry);
        // A handler whose target is unset or gone is skipped without a message; an unknown
        // operation, in contrast, is logged.
        Component* target = h.target.get();
        if (!target) continue;
        const OperationInfo* op = target->type() ? target->type()->operation(h.operation) : nullptr;
        if (!op) {
            log::error("handler: {} on '{}' has no operation \"{}\"", target->type_name(),
                       target->game_object().path(), h.operation);
            continue;
        }
        const std::string hook = "operation " + h.operation;
        Runtime::guarded(target, hook.c_str(), [&] { op->call(*target, h.argument); });
    }
}

// Turns the JSON argument into the kind the operation declares, or throws a FieldError naming
// both. A null `arg` means the key was absent; a JSON null is a value and is refused by each kind,
// "none" included.
Argument handler_argument(const OperationInfo& op, const nlohmann::json* arg) {
    const std::string& kind = op.argument;
    const auto wrong = [&](const std::string& wanted) {
        return FieldError("operation \"" + op.name + "\" takes " + wanted + ", got " +
                          (arg ? arg->dump() : std::string("no argument")));
    };
    if (kind == "none") {
        if (arg) throw wrong("no argument");
        return {};
    }
    if (kind == "text") {
        if (!arg || !arg->is_string()) throw wrong("a text argument");
        return arg->get<std::string>();
    }
    if (kind == "int") {
        // A number written as 3.0 is a float in JSON terms and is refused here.
        if (!arg || !arg->is_number_integer()) throw wrong("an integer argument");
        // Fetched as long long so the range can be tested before narrowing: 3000000000 is refused
        // instead of wrapping to a negative int.
        const auto x = arg->get<long long>();
        if (x < INT_MIN || x > INT_MAX) throw wrong("an integer argument in range");
        return static_cast<int>(x);
    }
    if (kind == "float") {
        // Integers are accepted too, so 2 becomes 2.0f.
        if (!arg || !arg->is_number()) throw wrong("a number argument");
        return arg->get<float>();
    }
    if (kind == "bool") {
        if (!arg || !arg->is_boolean()) throw wrong("a true or false argument");
        return arg->get<bool>();
    }
    throw FieldError("operation \"" + op.name + "\" has an unknown argument kind \"" + kind + "\"");
}

// Replaces the list, keeping the JSON order. A handler is added with only its operation name,
// because the argument's kind is not known until the target's type is.
void FieldCodec<Handlers>::load(Handlers& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list of handlers, got " + j.dump());
    v.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string where = "handler " + std::to_string(i) + ": ";
        const nlohmann::json& e = j[i];
        if (!e.is_object())
            throw FieldError(where + "expected {\"target\": ..., \"operation\": ...}, got " +
                             e.dump());
        for (auto& [key, value] : e.items())
            if (key != "target" && key != "operation" && key != "argument")
                throw FieldError(where + "unknown key \"" + key + "\"");
        const auto target = e.find("target");
        if (target == e.end() || !target->is_string())
            throw FieldError(where + "expected a component path as \"target\"");
        const auto operation = e.find("operation");
        if (operation == e.end() || !operation->is_string())
            throw FieldError(where + "expected an operation name as \"operation\"");
        const auto argument = e.find("argument");
        // Copied because the deferred step may run after `j` is gone. The optional keeps "no
        // argument" apart from an argument that is null.
        const std::optional<nlohmann::json> arg =
            argument == e.end() ? std::nullopt : std::optional<nlohmann::json>(*argument);

        Handler h;
        h.operation = operation->get<std::string>();
        // An index, not a reference: later handlers may make the vector reallocate before the
        // deferred step runs.
        const std::size_t index = v.entries_.size();
        v.entries_.emplace_back(std::move(h));
        // `v` is captured by reference, so the list must stay at the same address, with its
        // entries in place, until the deferred step has run.
        ctx.defer_component(target->get<std::string>(), "", [&v, index, where, arg](Component* c) {
            Handler& slot = std::get<Handler>(v.entries_[index]);
            const ComponentType* type = c->type();
            if (!type) throw FieldError(where + "the target's type is not registered");
            const OperationInfo* op = type->operation(slot.operation);
            if (!op)
                throw FieldError(where + type->name + " has no operation \"" + slot.operation +
                                 "\"");
            try {
                // Converted before the target is set, so a bad argument leaves the slot without
                // one.
                slot.argument = handler_argument(*op, arg ? &*arg : nullptr);
            } catch (const FieldError& e) {
                throw FieldError(where + e.what());
            }
            slot.target = Ref<Component>(c);
        });
    }
}

// C++ functions and lost targets still get an entry, so positions match the list. load() refuses
// both forms, as neither has a text \"target\".
nlohmann::ordered_json FieldCodec<Handlers>::dump(const Handlers& v) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (auto& entry : v.entries_) {
        const Handler* h = std::get_if<Handler>(&entry);
        if (!h) {
            out.push_back({{"operation", "(code)"}});
            continue;
        }
        nlohmann::ordered_json e = {
            {"target", h->target ? nlohmann::ordered_json(dump_path(*h->target.get()))
                                 : nlohmann::ordered_json(nullptr)},
            {"operation", h->operation}};
        // The argument holds one kind at a time, so at most one of these tests succeeds; if none
        // does, the key is left out.
        if (auto* s = std::get_if<std::string>(&h->argument)) e["argument"] = *s;
        if (auto* i = std::get_if<int>(&h->argument)) e["argument"] = *i;
        if (auto* f = std::get_if<float>(&h->argument)) e["argument"] = dump_float(*f);
        if (auto* b = std::get_if<bool>(&h->argument)) e["argument"] = *b;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace engine
