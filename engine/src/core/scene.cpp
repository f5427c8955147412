/*
 * Owns the root objects of a scene and finds objects by name or path. Objects enter through adopt,
 * which assigns the whole subtree to this scene, and leave through detach_root, which hands
 * ownership back to the caller. Both report a structure change.
 */
#include "engine/core/scene.hpp"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int build_index)
    : name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
    // Objects are freed before the physics scene, so it still exists while their destructors run.
    roots_.clear();
    physics_.reset();
}

GameObject& Scene::create_object(std::string name) {
    return adopt(std::make_unique<GameObject>(std::move(name)));
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> object) {
    object->parent_ = nullptr;
    object->refresh_active_in_hierarchy();
    GameObject::note_structure_change();
    set_scene_recursive(*object);
    roots_.push_back(std::move(object));
    return *roots_.back();
}

void Scene::set_scene_recursive(GameObject& object) {
    object.scene_ = this;
    for (auto& c : object.children_) set_scene_recursive(*c);
}

std::unique_ptr<GameObject> Scene::detach_root(GameObject& object) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    // An object that is not a root of this scene gives null and changes nothing.
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    GameObject::note_structure_change();
    return owned;
}

GameObject* Scene::find_root(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

// For "a/b/c" the first root named "a" is asked for "b/c"; without a slash the root itself is the
// result.
GameObject* Scene::find(std::string_view path) const {
    const auto slash = path.find('/');
    GameObject* root = find_root(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->find(path.substr(slash + 1));
}

void Scene::set_physics(std::unique_ptr<PhysicsScene> p) {
    physics_ = std::move(p);
}

}  // namespace engine
