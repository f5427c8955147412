#pragma once
// One table per component type: its fields (name, kind, default) and its public operations.
// The same table drives loading a component from a scene file and dumping its state; the
// codecs below say how each kind of field is read from and written to JSON.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

struct FieldInfo {
    std::string name;
    std::string kind;
    nlohmann::json default_value;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<nlohmann::json(const Component&)> dump;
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
    std::vector<FieldInfo> fields;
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

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "bool";
    static void load(bool& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
        v = j.get<bool>();
    }
    static nlohmann::json dump(bool v) { return v; }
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
    static nlohmann::json dump(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kind = "float";
    static void load(float& v, const nlohmann::json& j, LoadContext&) {
        v = codec_detail::number(j);
    }
    static nlohmann::json dump(float v) { return v; }
};

template <>
struct FieldCodec<double> {
    static constexpr const char* kind = "float";
    static void load(double& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
        v = j.get<double>();
    }
    static nlohmann::json dump(double v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kind = "text";
    static void load(std::string& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
        v = j.get<std::string>();
    }
    static nlohmann::json dump(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kind = "vec2";
    static void load(Vec2& v, const nlohmann::json& j, LoadContext&) {
        codec_detail::expect_array(j, 2);
        v = {codec_detail::number(j[0]), codec_detail::number(j[1])};
    }
    static nlohmann::json dump(Vec2 v) { return {v.x, v.y}; }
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
    static nlohmann::json dump(Vec3 v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Color> {
    static constexpr const char* kind = "color";
    /// [r, g, b] or [r, g, b, a] with components 0..1, or "#rrggbb" / "#rrggbbaa".
    static void load(Color& v, const nlohmann::json& j, LoadContext&);
    static nlohmann::json dump(Color v) { return {v.r, v.g, v.b, v.a}; }
};

template <>
struct FieldCodec<LayerMask> {
    static constexpr const char* kind = "layer_mask";
    /// A list of layer names, or the mask's bits as an integer.
    static void load(LayerMask& v, const nlohmann::json& j, LoadContext&);
    static nlohmann::json dump(LayerMask v);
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
    static nlohmann::json dump(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& x : v) a.push_back(FieldCodec<T>::dump(x));
        return a;
    }
};

std::string reference_path(const GameObject* o);
std::string reference_path(const Component* c);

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
    static nlohmann::json dump(const Ref<GameObject>& v) {
        return v ? nlohmann::json(reference_path(v.get())) : nlohmann::json(nullptr);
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
    static nlohmann::json dump(const Ref<T>& v) {
        return v ? nlohmann::json(reference_path(v.get())) : nlohmann::json(nullptr);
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
    static nlohmann::json dump(E v) {
        for (auto& [value, name] : EnumNames<E>::values)
            if (value == v) return name;
        return static_cast<int>(v);
    }
};

// ---- registration ---------------------------------------------------------------------------

template <typename T>
class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& t) : type_(t) {}

    template <typename F>
    TypeBuilder& field(std::string name, F T::*member) {
        using Codec = FieldCodec<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::kind;
        f.default_value = Codec::dump(defaults().*member);
        f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Codec::load(static_cast<T&>(c).*member, j, ctx);
        };
        f.dump = [member](const Component& c) {
            return Codec::dump(static_cast<const T&>(c).*member);
        };
        type_.fields.push_back(std::move(f));
        return *this;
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

/// Dumps every registered field of `c` into a JSON object (for --state-out and tools).
nlohmann::json dump_fields(const Component& c);

}  // namespace engine
