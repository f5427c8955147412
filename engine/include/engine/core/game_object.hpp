#pragma once
// A node of a scene: name, tag, physics layer, active flag, transform, ordered children and
// an ordered list of components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    /// 0..31; other values are clamped into that range.
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    /// Active, and every parent too. Kept up to date as objects are shown, hidden and moved,
    /// since every frame asks it of every component.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Shows or hides the object and its children: OnEnable / OnDisable run at once, and
    /// hiding ends the timed sequences that the hidden components host.
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    /// Null when out of range.
    GameObject* child(std::size_t index) const;
    GameObject* find_child(std::string_view name) const;
    /// Path of child names below this object, separated by '/': "Holder/Sprite".
    GameObject* find(std::string_view path) const;
    /// Moves this object under `new_parent` (null: to the scene's top level), keeping its
    /// world position, rotation and scale when `keep_world` is set.
    void set_parent(GameObject* new_parent, bool keep_world = true);
    /// "Root/Child/This".
    std::string path() const;
    /// Counts, across all scenes, every change to what the object trees hold: an object made,
    /// destroyed, given another parent or put at a scene's top level, a component attached or
    /// destroyed, an object shown or hidden in the hierarchy. A cache of a walk over the trees
    /// (the components a frame runs, the body a box sits on) is good while this stays.
    static std::uint64_t structure_changes();
    /// Counts one such change (the engine calls it where a tree changes).
    static void note_structure_change();

    /// Creates a child at the end of the children list.
    GameObject& create_child(std::string name);

    template <typename T, typename... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Takes ownership; runs Awake and OnEnable at once when the object is active in a
    /// running scene (not while a scene file is being built).
    Component& attach(std::unique_ptr<Component> component);

    template <typename T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroy_pending()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroy_pending()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* get_component_in_children() const {
        if (auto* t = get_component<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->get_component_in_children<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    /// Keeps the object (with its children) across scene loads.
    void dont_destroy_on_load();
    bool survives_scene_load() const { return persistent_; }

  private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;

    /// Works the active-in-hierarchy flag out again from the parent's, for this object and,
    /// where it changed, its children.
    void refresh_active_in_hierarchy();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool persistent_ = false;
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Destroys an object (with its children) or a component at the end of the frame.
void destroy(GameObject& object);
void destroy(Component& component);

}  // namespace engine
