/*
 * Turns parsed scene data into live objects and components in one pass down the tree, then links
 * the references, then checks that bodies and boxes stay within the range the physics accepts.
 * Field loaders receive the builder as their LoadContext and queue references through it, because
 * the object a path names may not have been created yet. The steps share the map from object id to
 * created object, filled on the way down, and the origin of the field being loaded, which a queued
 * reference copies. A failure found here is thrown as a SceneError that names its place, and the
 * half-built scene is destroyed as the exception leaves.
 */
#include "scene/scene_builder.hpp"

#include <fmt/format.h>

#include <cmath>
#include <unordered_map>

#include "engine/core/layers.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/physics/box_collider.hpp"

namespace engine::scene {
namespace {

// Box2D is made for bodies of centimetres to tens of metres near the origin (levels span about
// ten units); far beyond that its collision code fails its own assertions and aborts.
constexpr float kPhysicsLimit = 10000.0f;

// Negative values count by their magnitude, and a NaN compares false, so it is refused too.
bool within_limit(float a, float b) {
    return std::abs(a) <= kPhysicsLimit && std::abs(b) <= kPhysicsLimit;
}

/// A reference waiting for every object of the scene to exist.
struct Deferred {
    Origin origin;
    std::string path;       // as written, for messages
    std::string object;     // the object part of the path
    std::string type_name;  // empty: the first component that fits (or an object reference)
    std::function<void(GameObject*)> assign_object;
    std::function<void(Component*)> assign_component;
};

class Builder final : public LoadContext {
  public:
    explicit Builder(const SceneData& data) : data_(data) {}

    std::unique_ptr<Scene> run(const std::string& name, int build_index) {
        auto scene = std::make_unique<Scene>(name, build_index);
        // The order matters: references need the objects of the whole tree, and the limits are
        // read from the finished components and world transforms.
        for (auto& spec : data_.roots) fill(scene->create_object(spec.name), spec);
        for (auto& d : deferred_) resolve(d);
        check_physics_limits(data_.roots);
        return scene;
    }

    void defer_object(const std::string& path, std::function<void(GameObject*)> assign) override {
        // The path is taken whole here, with no type split off. Setting assign_object and leaving
        // assign_component empty is how resolve tells the two kinds apart.
        deferred_.push_back({current_, path, path, {}, std::move(assign), {}});
    }

    void defer_component(const std::string& path, const std::string& type_name,
                         std::function<void(Component*)> assign) override {
        Deferred d{current_, path, path, type_name, {}, std::move(assign)};
        if (type_name.empty()) {
            // "Object/Path:TypeName"; object names never hold '/', so the type follows the
            // last ':' after the last '/'.
            const auto colon = path.rfind(':');
            const auto slash = path.rfind('/');
            // "Hand/Holder:Button" gives object "Hand/Holder" and type "Button"; in "A:B/C" the
            // colon comes before the last slash, so it belongs to a name and the path stays whole.
            if (colon != std::string::npos && (slash == std::string::npos || colon > slash)) {
                d.object = path.substr(0, colon);
                d.type_name = path.substr(colon + 1);
            }
        }
        deferred_.push_back(std::move(d));
    }

  private:
    [[noreturn]] void fail(const Origin& at, const std::string& reason) const {
        throw SceneError(data_.message(at, reason));
    }

    void fill(GameObject& o, const ObjectSpec& spec) {
        objects_[spec.id] = &o;
        o.set_tag(spec.tag);
        o.set_layer(layer(spec));
        o.set_active(spec.active);
        o.transform().set_local_position(spec.position);
        o.transform().set_local_rotation(spec.rotation);
        o.transform().set_local_scale(spec.scale);
        // Attached in the order of the spec, since check_physics_limits pairs the two lists by
        // index.
        for (auto& c : spec.components) add_component(o, c);
        for (auto& child : spec.children) fill(o.create_child(child.name), child);
    }

    int layer(const ObjectSpec& spec) const {
        if (spec.layer.is_null()) return 0;
        // The parser has already held a number to 0 to 31; a name is checked here, against the
        // global layers.
        if (spec.layer.is_number_integer()) return spec.layer.get<int>();
        const auto index = Layers::global().index_of(spec.layer.get<std::string>());
        if (!index) fail(spec.layer_origin, "unknown layer " + spec.layer.dump());
        return *index;
    }

    void add_component(GameObject& o, const ComponentSpec& spec) {
        const ComponentType* type = Registry::global().find(spec.type);
        if (!type)
            fail({spec.origin.scope, spec.origin.pointer + "/type"},
                 "unknown component type \"" + spec.type + "\"");
        std::unique_ptr<Component> made;
        try {
            made = type->create();
        } catch (const std::exception& e) {
            fail(spec.origin, "cannot create a " + spec.type + ": " + e.what());
        }
        Component& c = o.attach(std::move(made));
        for (auto& value : spec.fields) {
            const FieldInfo* field = type->field(value.name);
            if (value.name == "enabled" && !(field && field->load)) {
                // Every component can start switched off (a tile's unlock animation waits
                // for its screen to switch it on), unless its type has a setting of that name.
                if (!value.value.is_boolean())
                    fail(value.origin, "expected true or false, got " + value.value.dump());
                c.set_enabled(value.value.get<bool>());
                continue;
            }
            if (!field) fail(value.origin, "unknown field \"" + value.name + "\" of " + spec.type);
            if (!field->load)
                fail(value.origin, "field \"" + value.name + "\" of " + spec.type +
                                       " is run-time state, not a setting");
            // Set before the load, because a loader that calls defer_object or defer_component has
            // its reference stamped with this origin.
            current_ = value.origin;
            try {
                field->load(c, value.value, *this);
            } catch (const std::exception& e) {
                fail(value.origin, e.what());
            }
        }
    }

    void check_physics_limits(const std::vector<ObjectSpec>& specs) const {
        for (const ObjectSpec& spec : specs) {
            const GameObject& o = *objects_.at(spec.id);
            const auto& components = o.components();
            // Stops at the shorter list, so an object that holds more or fewer components than its
            // spec is not read past the end.
            for (std::size_t i = 0; i < spec.components.size() && i < components.size(); ++i) {
                const ComponentSpec& c = spec.components[i];
                if (c.type == "Rigidbody") check_position(o, spec, o.transform().position());
                const auto* box = dynamic_cast<const BoxCollider*>(components[i].get());
                if (!box) continue;
                const Vec3 scale = o.transform().lossy_scale();
                const Vec3 position = o.transform().position();
                // The centre is an offset that the scale enlarges: at x 9000 with centre 600 and
                // scale 2 the box lies at 10200 and is refused, though the object itself is within
                // the limit.
                check_position(o, spec,
                               {position.x + box->center.x * scale.x,
                                position.y + box->center.y * scale.y, position.z});
                // A negative scale gives a negative side, which within_limit and the message take
                // by magnitude.
                const float width = box->size.x * scale.x, height = box->size.y * scale.y;
                if (within_limit(width, height)) continue;
                // Points at the transform, whose scale enlarges the box, unless the component's
                // size was written, which then takes its place.
                Origin at = spec.transform_origin;
                for (const FieldValue& field : c.fields)
                    if (field.name == "size") at = field.origin;
                fail(at, fmt::format("the BoxCollider of \"{}\" is {} by {} in the world (its size "
                                     "times the scale), beyond what the physics takes: at most {} "
                                     "on a side",
                                     o.path(), std::abs(width), std::abs(height), kPhysicsLimit));
            }
            check_physics_limits(spec.children);
        }
    }

    void check_position(const GameObject& o, const ObjectSpec& spec, Vec3 at) const {
        if (within_limit(at.x, at.y)) return;
        fail(spec.transform_origin,
             fmt::format("\"{}\" lies at ({}, {}) in the world, beyond what the physics takes: "
                         "within {} of the origin on each axis",
                         o.path(), at.x, at.y, kPhysicsLimit));
    }

    GameObject* find_object(int scope, const std::string& path) const {
        // Goes from the file the reference was written in out to the files that use it, ending at
        // the scene file, whose parent is -1. A name inside a prefab therefore hides the same name
        // further out.
        for (int s = scope; s >= 0; s = data_.scopes[s].parent) {
            const int id = find_in_view(data_.scopes[s].roots, path);
            if (id >= 0) return objects_.at(id);
        }
        return nullptr;
    }

    void resolve(const Deferred& d) const {
        const std::string ref = "reference \"" + d.path + "\": ";
        GameObject* target = find_object(d.origin.scope, d.object);
        if (!target) fail(d.origin, ref + "no object \"" + d.object + "\" in this file");
        try {
            if (d.assign_object) {
                d.assign_object(target);
            } else if (!d.type_name.empty()) {
                Component* c = nullptr;
                // With several components of that type the first one is taken; the name must match
                // exactly.
                for (auto& candidate : target->components())
                    if (candidate->type_name() == d.type_name) {
                        c = candidate.get();
                        break;
                    }
                if (!c)
                    fail(d.origin,
                         ref + "\"" + d.object + "\" has no " + d.type_name + " component");
                d.assign_component(c);
            } else {
                assign_first_fitting(d, *target, ref);
            }
        } catch (const SceneError&) {
            // Already carries its place; the handler below would wrap it in a second one.
            throw;
        } catch (const std::exception& e) {
            fail(d.origin, ref + e.what());
        }
    }

    void assign_first_fitting(const Deferred& d, const GameObject& target,
                              const std::string& ref) const {
        if (target.components().empty())
            fail(d.origin, ref + "\"" + d.object + "\" has no components");
        std::string first_refusal;
        // A component that does not fit answers with a FieldError and the next is tried; any other
        // exception ends the search and is reported by resolve. If none fits, the first refusal is
        // the one quoted.
        for (auto& candidate : target.components()) {
            try {
                d.assign_component(candidate.get());
                return;
            } catch (const FieldError& e) {
                if (first_refusal.empty()) first_refusal = e.what();
            }
        }
        fail(d.origin, ref + "no component on \"" + d.object + "\" fits: " + first_refusal);
    }

    // Borrowed, so the data must outlive the builder.
    const SceneData& data_;
    std::unordered_map<int, GameObject*> objects_;
    std::vector<Deferred> deferred_;
    Origin current_;
};

}  // namespace

std::unique_ptr<Scene> build_scene(const SceneData& data, const std::string& name,
                                   int build_index) {
    return Builder(data).run(name, build_index);
}

}  // namespace engine::scene
