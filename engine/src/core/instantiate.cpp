#include "engine/core/instantiate.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {
namespace {

/// Where references go, by the text a reference field writes for its target (the target's
/// state-dump path): the copy's own parts first, then every object of the original's scene
/// and of the persistent scene.
class CopyContext final : public LoadContext {
  public:
    explicit CopyContext(const GameObject& original) : original_(original) {}

    void pair(const GameObject& from, GameObject& to) { inside_.objects[dump_path(from)] = &to; }
    void pair(const Component& from, Component& to) {
        inside_.components[dump_path(from)].push_back(&to);
    }

    void defer_object(const std::string& path, std::function<void(GameObject*)> assign) override {
        if (auto it = inside_.objects.find(path); it != inside_.objects.end()) {
            assign(it->second);
            return;
        }
        const Targets& out = outside();
        const auto it = out.objects.find(path);
        if (it == out.objects.end()) throw FieldError("no object \"" + path + "\" to refer to");
        assign(it->second);
    }

    // A state-dump path names an object and the ordinal of a component among those of its
    // type, not the type: the first of each type share the object's path. The candidates are
    // tried in order, as the scene loader does for a path without a type, so the one of the
    // field's type (or with the handler's operation) is taken.
    void defer_component(const std::string& path, const std::string& /*type_name*/,
                         std::function<void(Component*)> assign) override {
        const std::vector<Component*>* candidates = nullptr;
        if (auto it = inside_.components.find(path); it != inside_.components.end())
            candidates = &it->second;
        else if (auto out = outside().components.find(path); out != outside().components.end())
            candidates = &out->second;
        if (!candidates) throw FieldError("no component \"" + path + "\" to refer to");
        std::optional<FieldError> first_refusal;
        for (Component* c : *candidates) {
            try {
                assign(c);
                return;
            } catch (const FieldError& e) {
                if (!first_refusal) first_refusal = e;
            }
        }
        throw *first_refusal;
    }

  private:
    struct Targets {
        std::map<std::string, GameObject*> objects;
        std::map<std::string, std::vector<Component*>> components;
    };

    const Targets& outside() {
        if (outside_) return *outside_;
        outside_.emplace();
        std::function<void(GameObject&)> add = [&](GameObject& o) {
            outside_->objects.emplace(dump_path(o), &o);
            for (auto& c : o.components()) outside_->components[dump_path(*c)].push_back(c.get());
            for (auto& child : o.children()) add(*child);
        };
        if (Scene* scene = original_.scene())
            for (auto& root : scene->roots()) add(*root);
        if (Runtime::has_current())
            for (auto& root : Runtime::current().persistent_scene().roots()) add(*root);
        return *outside_;
    }

    const GameObject& original_;
    Targets inside_;
    std::optional<Targets> outside_;
};

struct Copied {
    const Component* from;
    Component* to;
    const ComponentType* type;
};

/// The objects and components, without their settings yet. `copy` stays as it was made
/// (shown or hidden) when `keep_active` is set.
void copy_tree(const GameObject& from, GameObject& copy, bool keep_active, CopyContext& ctx,
               std::vector<Copied>& components) {
    ctx.pair(from, copy);
    copy.set_tag(from.tag());
    copy.set_layer(from.layer());
    if (!keep_active) copy.set_active(from.active_self());
    copy.transform().set_local_position(from.transform().local_position());
    copy.transform().set_local_rotation(from.transform().local_rotation());
    copy.transform().set_local_scale(from.transform().local_scale());
    for (auto& c : from.components()) {
        if (c->destroy_pending()) continue;
        const ComponentType* type = registered_type(*c);
        if (!type) {
            log::error(
                "instantiate: '{}' has a component of an unregistered type; the copy "
                "goes without it",
                from.path());
            continue;
        }
        std::unique_ptr<Component> made = type->create();
        made->set_enabled(c->enabled());
        Component& attached = copy.attach(std::move(made));
        ctx.pair(*c, attached);
        components.push_back({c.get(), &attached, type});
    }
    for (auto& child : from.children()) {
        if (child->destroy_pending()) continue;
        copy_tree(*child, copy.create_child(child->name()), false, ctx, components);
    }
}

}  // namespace

GameObject& instantiate(const GameObject& original, GameObject& parent) {
    GameObject& copy = parent.create_child(original.name());
    // Hidden while it is put together, so that no Awake sees a half-made copy.
    copy.set_active(false);
    CopyContext ctx(original);
    std::vector<Copied> components;
    copy_tree(original, copy, /*keep_active=*/true, ctx, components);
    for (const Copied& c : components) {
        for (const FieldInfo& field : c.type->fields) {
            if (field.role != FieldRole::Setting || !field.load) continue;
            try {
                field.load(*c.to, nlohmann::json(field.dump(*c.from)), ctx);
            } catch (const std::exception& e) {
                log::error("instantiate: {} on '{}': field \"{}\" not copied: {}", c.type->name,
                           c.from->game_object().path(), field.name, e.what());
            }
        }
    }
    copy.set_active(original.active_self());
    return copy;
}

}  // namespace engine
