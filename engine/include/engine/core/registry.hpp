#pragma once
// One table per component type: its fields (name, kind, default) and its public operations.
// The same table drives loading a component from a scene file and dumping its state; the
// codecs below say how each kind of field is read from and written to JSON.
#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace engine {

/// Thrown by a codec for a value it cannot accept; the loader adds the file and JSON path.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What a codec may ask of the loader: references are resolved once every object of the
/// file exists. `path` is an object path inside the file ("Hand/Holder"), or an object path
/// and a component type ("Hand/Holder:SpriteRenderer").
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    virtual void defer_object(const std::string& path, std::function<void(GameObject*)> assign) = 0;
    virtual void defer_component(const std::string& path, const std::string& type_name,
                                 std::function<void(Component*)> assign) = 0;
};

/// The argument of an operation wired to a button (or called by name).
using Argument = std::variant<std::monostate, std::string, int, float, bool>;

/// A setting is read from scene data and shown in the state dump; run-time state is only shown.
enum class FieldRole { Setting, State };

struct FieldInfo {
    std::string name;
    std::string kind;
    FieldRole role = FieldRole::Setting;
    /// The value a new component has (settings only; null for run-time state).
    nlohmann::ordered_json default_value;
    /// Empty for run-time state.
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<nlohmann::ordered_json(const Component&)> dump;
};

/// A class-level value of a component type (a single instance, a process-wide flag).
struct StaticFieldInfo {
    std::string name;
    std::string kind;
    std::function<nlohmann::ordered_json()> dump;
};

struct OperationInfo {
    std::string name;
    /// "none", "text", "int", "float" or "bool".
    std::string argument;
    std::function<void(Component&, const Argument&)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    /// Whether the type has an Update or a LateUpdate of its own: the frame calls neither
    /// hook of a type that only inherits Component's empty one. (Named through the type, a
    /// hook that neither it nor a class between declares is a member of Component; one it
    /// cannot name, a hook it hides, counts as its own.)
    bool has_update = true;
    bool has_late_update = true;
    /// Settings and run-time state, in declaration order.
    std::vector<FieldInfo> fields;
    std::vector<StaticFieldInfo> statics;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationInfo* operation(std::string_view n) const {
        for (auto& o : operations)
            if (o.name == n) return &o;
        return nullptr;
    }
};

// ---- codecs ---------------------------------------------------------------------------------

template <typename T, typename = void>
struct FieldCodec;  // specialise for every kind of field

namespace codec_detail {
inline float number(const nlohmann::json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
    const double value = j.get<double>();
    // A larger double would not turn into a float at all (the conversion is undefined).
    if (!(value <= 3.4028234663852886e38 && value >= -3.4028234663852886e38))
        throw FieldError("the number " + j.dump() + " is beyond the range of a float");
    return static_cast<float>(value);
}
inline void expect_array(const nlohmann::json& j, std::size_t n) {
    if (!j.is_array() || j.size() != n)
        throw FieldError("expected an array of " + std::to_string(n) + " numbers, got " + j.dump());
}
}  // namespace codec_detail

/// A 32-bit float as the shortest decimal that reads back as the same float (0.1f is written
/// 0.1, not 0.10000000149011612); NaN and infinities, which JSON cannot hold, are written null.
nlohmann::ordered_json dump_float(float v);

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "bool";
    static void load(bool& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
        v = j.get<bool>();
    }
    static nlohmann::ordered_json dump(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static constexpr const char* kind = "int";
    static void load(int& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number_integer()) throw FieldError("expected an integer, got " + j.dump());
        const auto x = j.get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) throw FieldError("integer out of range: " + j.dump());
        v = static_cast<int>(x);
    }
    static nlohmann::ordered_json dump(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kind = "float";
    static void load(float& v, const nlohmann::json& j, LoadContext&) {
        v = codec_detail::number(j);
    }
    static nlohmann::ordered_json dump(float v) { return dump_float(v); }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kind = "text";
    static void load(std::string& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
        v = j.get<std::string>();
    }
    static nlohmann::ordered_json dump(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kind = "vec2";
    static void load(Vec2& v, const nlohmann::json& j, LoadContext&) {
        codec_detail::expect_array(j, 2);
        v = {codec_detail::number(j[0]), codec_detail::number(j[1])};
    }
    static nlohmann::ordered_json dump(Vec2 v) { return {dump_float(v.x), dump_float(v.y)}; }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kind = "vec3";
    static void load(Vec3& v, const nlohmann::json& j, LoadContext&) {
        if (j.is_array() && j.size() == 2) {
            v = {codec_detail::number(j[0]), codec_detail::number(j[1]), 0};
            return;
        }
        codec_detail::expect_array(j, 3);
        v = {codec_detail::number(j[0]), codec_detail::number(j[1]), codec_detail::number(j[2])};
    }
    static nlohmann::ordered_json dump(Vec3 v) {
        return {dump_float(v.x), dump_float(v.y), dump_float(v.z)};
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr const char* kind = "color";
    /// [r, g, b] or [r, g, b, a] with components 0..1, or "#rrggbb" / "#rrggbbaa".
    static void load(Color& v, const nlohmann::json& j, LoadContext&);
    static nlohmann::ordered_json dump(Color v) {
        return {dump_float(v.r), dump_float(v.g), dump_float(v.b), dump_float(v.a)};
    }
};

/// A 64-bit float is written with all the digits it needs to read back exactly.
template <>
struct FieldCodec<double> {
    static constexpr const char* kind = "double";
    static void load(double& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
        v = j.get<double>();
    }
    static nlohmann::ordered_json dump(double v) {
        return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
    }
};

/// [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static constexpr const char* kind = "rect";
    static void load(Rect& v, const nlohmann::json& j, LoadContext&) {
        codec_detail::expect_array(j, 4);
        v = {codec_detail::number(j[0]), codec_detail::number(j[1]), codec_detail::number(j[2]),
             codec_detail::number(j[3])};
    }
    static nlohmann::ordered_json dump(Rect v) {
        return {dump_float(v.x), dump_float(v.y), dump_float(v.w), dump_float(v.h)};
    }
};

/// A loaded resource (a picture, a sound) is written as the path it was loaded by. Scenes name
/// resources by path in a text setting, so this kind is run-time state only.
template <typename R>
requires requires(const R& r) {
    { r.path() } -> std::convertible_to<std::string>;
}
struct FieldCodec<std::shared_ptr<const R>> {
    static constexpr const char* kind = "resource";
    static nlohmann::ordered_json dump(const std::shared_ptr<const R>& v) {
        return v ? nlohmann::ordered_json(v->path()) : nlohmann::ordered_json(nullptr);
    }
};

/// A value that may be absent: null, or the value.
template <typename T>
requires requires {
    FieldCodec<T>::kind;
}
struct FieldCodec<std::optional<T>> {
    static inline const std::string kind_text = std::string("optional ") + FieldCodec<T>::kind;
    static constexpr const char* kind = "optional";
    static nlohmann::ordered_json dump(const std::optional<T>& v) {
        return v ? FieldCodec<T>::dump(*v) : nlohmann::ordered_json(nullptr);
    }
};

/// A value put together by a getter (a table of parameters, say), written as it is.
template <>
struct FieldCodec<nlohmann::ordered_json> {
    static constexpr const char* kind = "json";
    static nlohmann::ordered_json dump(const nlohmann::ordered_json& v) { return v; }
};

template <>
struct FieldCodec<LayerMask> {
    static constexpr const char* kind = "layer_mask";
    /// A list of layer names, or the mask's bits as an integer.
    static void load(LayerMask& v, const nlohmann::json& j, LoadContext&);
    static nlohmann::ordered_json dump(LayerMask v);
};

template <typename T>
struct FieldCodec<std::vector<T>, std::void_t<decltype(FieldCodec<T>::kind)>> {
    static inline const std::string kind_text = std::string("list of ") + FieldCodec<T>::kind;
    static constexpr const char* kind = "list";
    static void load(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::load(v[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static nlohmann::ordered_json dump(const std::vector<T>& v) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (auto& x : v) a.push_back(FieldCodec<T>::dump(x));
        return a;
    }
};

/// The key of an object in the state dump: its path of names from the top of its scene, a
/// later sibling of the same name marked "[1]", "[2]"..., and "[persistent]/" in front for the
/// scene that survives scene changes.
std::string dump_path(const GameObject& o);
/// The type `c` was made as, or else the type registered for its class (components added from
/// code before their type was registered); null for a class never registered.
const ComponentType* registered_type(const Component& c);
/// The key of a component under its type: its object's key, "#1", "#2"... for the second and
/// later components of the same type on that object.
std::string dump_path(const Component& c);

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* kind = "object";
    static void load(Ref<GameObject>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object path, got " + j.dump());
        ctx.defer_object(j.get<std::string>(), [&v](GameObject* o) { v = Ref<GameObject>(o); });
    }
    static nlohmann::ordered_json dump(const Ref<GameObject>& v) {
        return v ? nlohmann::ordered_json(dump_path(*v)) : nlohmann::ordered_json(nullptr);
    }
};

/// A reference to a component; the file says "Object/Path:TypeName", or just the object path
/// for the first component of the field's type on it.
template <typename T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kind = "component";
    static void load(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) throw FieldError("expected a component path, got " + j.dump());
        ctx.defer_component(j.get<std::string>(), "", [&v](Component* c) {
            auto* t = dynamic_cast<T*>(c);
            if (!t) throw FieldError("the component there is not of the field's type");
            v = Ref<T>(t);
        });
    }
    static nlohmann::ordered_json dump(const Ref<T>& v) {
        return v ? nlohmann::ordered_json(dump_path(*v.get())) : nlohmann::ordered_json(nullptr);
    }
};

/// Enumerations: specialise EnumNames<E> with `static constexpr std::pair<E, const char*>
/// values[]`; scene files give the name (or the integer).
template <typename E>
struct EnumNames;

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kind = "enum";
    static void load(E& v, const nlohmann::json& j, LoadContext&) {
        if (j.is_number_integer()) {
            const auto n = j.get<long long>();
            for (auto& [value, name] : EnumNames<E>::values)
                if (static_cast<long long>(value) == n) {
                    v = value;
                    return;
                }
            throw FieldError("unknown value " + j.dump());
        }
        if (j.is_string())
            for (auto& [value, name] : EnumNames<E>::values)
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
        throw FieldError("unknown value " + j.dump());
    }
    static nlohmann::ordered_json dump(E v) {
        for (auto& [value, name] : EnumNames<E>::values)
            if (value == v) return name;
        return static_cast<long long>(v);
    }
};

/// One field of a plain record; see FieldCodec for records below.
template <typename R, typename F>
struct RecordField {
    const char* name;
    F R::*member;
};
template <typename R, typename F>
constexpr RecordField<R, F> record_field(const char* name, F R::*member) {
    return {name, member};
}

/// A plain record (a struct of values) lists its fields once, in declaration order, by
/// specialising RecordFields:
///   template <> struct engine::RecordFields<Item> {
///       static constexpr auto fields = std::tuple{engine::record_field("id", &Item::id), ...};
///   };
/// Scene data gives it as an object (keys optional, unknown keys refused); the dump writes an
/// object with every field in that order.
template <typename R>
struct RecordFields;

template <typename R>
requires requires {
    RecordFields<R>::fields;
}
struct FieldCodec<R> {
    static constexpr const char* kind = "record";
    static void load(R& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) throw FieldError("expected an object, got " + j.dump());
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            std::apply(
                [&](const auto&... f) { (load_one(v, f, it.key(), it.value(), ctx, known), ...); },
                RecordFields<R>::fields);
            if (!known) throw FieldError("unknown field \"" + it.key() + "\"");
        }
    }
    static nlohmann::ordered_json dump(const R& v) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        std::apply(
            [&](const auto&... f) {
                ((out[f.name] = FieldCodec<std::remove_cvref_t<decltype(v.*(f.member))>>::dump(
                      v.*(f.member))),
                 ...);
            },
            RecordFields<R>::fields);
        return out;
    }

  private:
    template <typename F>
    static void load_one(R& v, const RecordField<R, F>& f, const std::string& key,
                         const nlohmann::json& j, LoadContext& ctx, bool& known) {
        if (known || key != f.name) return;
        known = true;
        if constexpr (requires(F & x) { FieldCodec<F>::load(x, j, ctx); }) {
            try {
                FieldCodec<F>::load(v.*(f.member), j, ctx);
            } catch (const FieldError& e) {
                throw FieldError("field \"" + key + "\": " + e.what());
            }
        } else {
            throw FieldError("field \"" + key + "\" is not read from scene data");
        }
    }
};

// ---- registration ---------------------------------------------------------------------------

/// What a component's `describe` fills in. Names are the component's own field names.
///   t.setting("speed", &Rope::speed)          read from scene data, dumped, with its default
///   t.state("roko", &Rope::roko)              dumped, never read (a member, a const getter or
///   t.state("velocity", &Rigidbody::velocity)   a function of the component)
///   t.static_field("_instance", &Rope::_instance)   class-level, dumped under "static"
template <typename T>
class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& t) : type_(t) {}

    template <typename F>
    requires(!std::is_function_v<F>) TypeBuilder& setting(std::string name, F T::*member) {
        using Codec = FieldCodec<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = kind_of<F>();
        f.role = FieldRole::Setting;
        f.default_value = Codec::dump(defaults().*member);
        f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Codec::load(static_cast<T&>(c).*member, j, ctx);
        };
        f.dump = [member](const Component& c) {
            return Codec::dump(static_cast<const T&>(c).*member);
        };
        return add(std::move(f));
    }

    template <typename F>
    requires(!std::is_function_v<F>) TypeBuilder& state(std::string name, F T::*member) {
        return state_of<F>(std::move(name), [member](const T& c) -> const F& { return c.*member; });
    }
    template <typename R>
    TypeBuilder& state(std::string name, R (T::*getter)() const) {
        return state_of<std::remove_cvref_t<R>>(std::move(name),
                                                [getter](const T& c) { return (c.*getter)(); });
    }
    template <typename Fn>
    requires std::is_invocable_v<Fn, const T&> TypeBuilder& state(std::string name, Fn fn) {
        return state_of<std::remove_cvref_t<std::invoke_result_t<Fn, const T&>>>(std::move(name),
                                                                                 std::move(fn));
    }

    template <typename F>
    requires(!std::is_function_v<F>) TypeBuilder& static_field(std::string name, F* variable) {
        return static_of<F>(std::move(name), [variable]() -> const F& { return *variable; });
    }
    template <typename Fn>
    requires std::is_invocable_v<Fn> TypeBuilder& static_field(std::string name, Fn fn) {
        return static_of<std::remove_cvref_t<std::invoke_result_t<Fn>>>(std::move(name),
                                                                        std::move(fn));
    }

    TypeBuilder& operation(std::string name, void (T::*fn)()) {
        type_.operations.push_back({std::move(name), "none", [fn](Component& c, const Argument&) {
                                        (static_cast<T&>(c).*fn)();
                                    }});
        return *this;
    }
    template <typename A>
    TypeBuilder& operation(std::string name, void (T::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        const char* kind = std::is_same_v<Plain, std::string> ? "text"
                           : std::is_same_v<Plain, int>       ? "int"
                           : std::is_same_v<Plain, float>     ? "float"
                           : std::is_same_v<Plain, bool>      ? "bool"
                                                              : nullptr;
        static_assert(std::is_same_v<Plain, std::string> || std::is_same_v<Plain, int> ||
                          std::is_same_v<Plain, float> || std::is_same_v<Plain, bool>,
                      "operations take no argument, or one text, int, float or bool");
        type_.operations.push_back({std::move(name), kind, [fn](Component& c, const Argument& a) {
                                        const Plain* v = std::get_if<Plain>(&a);
                                        if (!v) throw FieldError("wrong kind of argument");
                                        (static_cast<T&>(c).*fn)(*v);
                                    }});
        return *this;
    }

  private:
    template <typename F, typename Get>
    TypeBuilder& state_of(std::string name, Get get) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = kind_of<F>();
        f.role = FieldRole::State;
        f.dump = [get = std::move(get)](const Component& c) {
            return FieldCodec<F>::dump(get(static_cast<const T&>(c)));
        };
        return add(std::move(f));
    }
    template <typename F, typename Get>
    TypeBuilder& static_of(std::string name, Get get) {
        check_unique(name);
        type_.statics.push_back({std::move(name), kind_of<F>(),
                                 [get = std::move(get)] { return FieldCodec<F>::dump(get()); }});
        return *this;
    }
    /// "list of float" rather than "list" where the codec can tell.
    template <typename F>
    static std::string kind_of() {
        if constexpr (requires { FieldCodec<F>::kind_text; })
            return FieldCodec<F>::kind_text;
        else
            return FieldCodec<F>::kind;
    }
    TypeBuilder& add(FieldInfo f) {
        check_unique(f.name);
        type_.fields.push_back(std::move(f));
        return *this;
    }
    /// Two entries of one name would shadow each other in the scene data and the dump.
    void check_unique(const std::string& name) const {
        bool taken = type_.field(name) != nullptr;
        for (auto& s : type_.statics) taken = taken || s.name == name;
        if (taken)
            throw std::logic_error(type_.name + ": the field \"" + name + "\" is listed twice");
    }
    const T& defaults() {
        if (!defaults_) defaults_ = std::make_unique<T>();
        return *defaults_;
    }
    ComponentType& type_;
    std::unique_ptr<T> defaults_;
};

class Registry {
  public:
    static Registry& global();

    /// Registers `T` under `name`; `T::describe(TypeBuilder<T>&)` lists its fields and
    /// operations when it has one. Registering the same name again replaces nothing.
    template <typename T>
    const ComponentType& add(std::string name) {
        if (auto* existing = find(name)) return *existing;
        auto t = std::make_unique<ComponentType>();
        t->name = std::move(name);
        t->type = typeid(T);
        ComponentType* raw = t.get();
        t->create = [raw] {
            auto c = std::make_unique<T>();
            set_type(*c, raw);
            return std::unique_ptr<Component>(std::move(c));
        };
        if constexpr (requires { &T::Update; })
            t->has_update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        if constexpr (requires { &T::LateUpdate; })
            t->has_late_update = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
            TypeBuilder<T> b(*t);
            T::describe(b);
        }
        return insert(std::move(t));
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    std::vector<const ComponentType*> all() const;

  private:
    static void set_type(Component& c, const ComponentType* t);
    const ComponentType& insert(std::unique_ptr<ComponentType> t);
    std::vector<std::unique_ptr<ComponentType>> types_;
};

}  // namespace engine
