/*
 * Keeps the tree of game objects consistent while it is built, moved and switched on or off. A
 * parent owns its children and components, and a parentless object is owned by its scene's root
 * list, so reparenting is a transfer of ownership between lists. Each object caches whether it is
 * active under its ancestors, and edits to a flag or a parent refresh that cache down the subtree.
 * Only afterwards, and only while the scene runs under a current Runtime, is the Runtime told
 * about activation changes or new components.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {
namespace {
// Relaxed order is enough because the number stands alone: no other data is published through it.
std::atomic<std::uint64_t> g_structure_changes{0};
}  // namespace

std::uint64_t GameObject::structure_changes() {
    return g_structure_changes.load(std::memory_order_relaxed);
}

void GameObject::note_structure_change() {
    g_structure_changes.fetch_add(1, std::memory_order_relaxed);
}

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children and components go first, while this object still exists for them.
    children_.clear();
    components_.clear();
    note_structure_change();
}

// Out-of-range values are pulled to the nearest end: 40 becomes 31 and -3 becomes 0.
void GameObject::set_layer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

// Reads the parent's cached flag instead of walking to the root, so the parent must be up to date
// first; the recursion runs top-down for that reason.
void GameObject::refresh_active_in_hierarchy() {
    const bool now = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
    if (now == active_in_hierarchy_) return;  // the children's flags hold already
    active_in_hierarchy_ = now;
    note_structure_change();
    for (auto& c : children_) c->refresh_active_in_hierarchy();
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    // Under a hidden parent, switching active_self_ leaves both values false, so the Runtime hears
    // nothing.
    const bool was = active_in_hierarchy();
    active_self_ = active;
    refresh_active_in_hierarchy();
    const bool now = active_in_hierarchy();
    if (was != now && scene_ && scene_->running() && Runtime::has_current())
        Runtime::current().on_activation_changed(*this, now);
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::find_child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Walks down one name at a time. Empty parts are skipped, so "/arm//hand" finds the same object as
// "arm/hand", and an empty path gives this object. Among equal names the first child is taken,
// with no return to a later one if the rest of the path fails.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        if (!head.empty()) {
            at = at->find_child(head);
            if (!at) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

GameObject& GameObject::create_child(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    // The parent link must precede the refresh, which reads it: a child made under a hidden parent
    // starts hidden.
    child->parent_ = this;
    child->scene_ = scene_;
    child->refresh_active_in_hierarchy();
    note_structure_change();
    children_.push_back(std::move(child));
    return *children_.back();
}

void GameObject::set_parent(GameObject* new_parent, bool keep_world) {
    if (new_parent == parent_) return;
    for (GameObject* p = new_parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle

    // Taken before the links change, since the world pose is what keep_world has to restore under
    // the new parent.
    const Vec3 world_pos = transform_.position();
    const Quat world_rot = transform_.rotation();
    const Vec3 world_scale = transform_.lossy_scale();
    const bool was_active = active_in_hierarchy();

    // Holds ownership between the two lists. Erasing the entry without moving it out first would
    // destroy this object in the middle of its own method.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](auto& c) { return c.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        self = scene_->detach_root(*this);
    }
    // With neither a parent nor a scene there is no owner to take the object from, so it stays as
    // it is.
    if (!self) return;
    note_structure_change();

    if (new_parent) {
        parent_ = new_parent;
        new_parent->children_.push_back(std::move(self));
        refresh_active_in_hierarchy();
        if (new_parent->scene_ != scene_ && new_parent->scene_)
            new_parent->scene_->set_scene_recursive(*this);
    } else {
        parent_ = nullptr;
        scene_->roots_.push_back(std::move(self));
        refresh_active_in_hierarchy();
    }

    if (keep_world) {
        transform_.set_position(world_pos);
        transform_.set_rotation(world_rot);
        // Scale is divided out per axis: world scale 6 under a parent scale of 2 needs local scale
        // 3. An axis the parent flattens to 0 gets 0 instead of a division by zero.
        const Vec3 ps = parent_ ? parent_->transform_.lossy_scale() : Vec3{1, 1, 1};
        transform_.set_local_scale({ps.x != 0 ? world_scale.x / ps.x : 0,
                                    ps.y != 0 ? world_scale.y / ps.y : 0,
                                    ps.z != 0 ? world_scale.z / ps.z : 0});
    } else {
        transform_.set_local_position(transform_.local_position());  // new stamp
    }

    // Reported last, so the callback meets the new parent, scene and transform.
    const bool now_active = active_in_hierarchy();
    if (was_active != now_active && scene_ && scene_->running() && Runtime::has_current())
        Runtime::current().on_activation_changed(*this, now_active);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& c = *component;
    // A type set earlier is kept. Owner, type and list entry are all in place before awaken runs.
    if (!c.type_) c.type_ = Registry::global().find(typeid(c));
    components_.push_back(std::move(component));
    note_structure_change();
    if (scene_ && scene_->running() && Runtime::has_current()) Runtime::current().awaken(c);
    return c;
}

// Without a Runtime only this object's flag is set. Otherwise the whole tree moves, because a
// child cannot change scene apart from the root that owns it.
void GameObject::dont_destroy_on_load() {
    if (!Runtime::has_current()) {
        persistent_ = true;
        return;
    }
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
    Scene& keep = Runtime::current().persistent_scene();
    if (root->scene_ == &keep || !root->scene_) return;
    auto owned = root->scene_->detach_root(*root);
    if (owned) keep.adopt(std::move(owned));
}

// Only queues the object, so the reference is not destroyed here; without a current Runtime the
// call does nothing.
void destroy(GameObject& object) {
    if (Runtime::has_current()) Runtime::current().queue_destroy(object);
}

void destroy(Component& component) {
    if (Runtime::has_current()) Runtime::current().queue_destroy(component);
}

}  // namespace engine
