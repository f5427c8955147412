#pragma once
// A loaded scene: its top-level objects, in order, and its name and build index.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"

namespace engine {

class PhysicsScene;

class Scene {
  public:
    Scene(std::string name, int build_index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }

    /// Creates an object at the end of the top level. While the scene is running, Awake and
    /// OnEnable of components added to it later run when they are attached.
    GameObject& create_object(std::string name);
    /// Takes an object built elsewhere (by the scene loader) to the top level.
    GameObject& adopt(std::unique_ptr<GameObject> object);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* find_root(std::string_view name) const;
    /// "Root/Child/Grandchild".
    GameObject* find(std::string_view path) const;

    /// True once the scene's objects have been awoken by the runtime.
    bool running() const { return running_; }
    /// The scene that holds the objects which survive scene changes.
    bool persistent() const { return persistent_; }

    /// Physics of this scene (created by the physics module on first use).
    PhysicsScene* physics() const { return physics_.get(); }
    void set_physics(std::unique_ptr<PhysicsScene> p);

  private:
    friend class GameObject;
    friend class Runtime;

    std::unique_ptr<GameObject> detach_root(GameObject& object);
    void set_scene_recursive(GameObject& object);

    std::string name_;
    int build_index_;
    bool running_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::unique_ptr<PhysicsScene> physics_;
};

/// Interface the physics module implements for a scene (kept abstract so the core needs no
/// physics library).
class PhysicsScene {
  public:
    virtual ~PhysicsScene() = default;
};

}  // namespace engine
