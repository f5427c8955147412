#pragma once
// The base class of every behaviour attached to a game object. The engine calls the hooks in
// the frame order documented in docs/architecture.md; a failure escaping a hook is caught,
// logged with the component and the hook, and the frame goes on.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/core/sequence.hpp"

namespace engine {

class GameObject;
class Transform;
struct ComponentType;

/// What the interface's layout pass does with a component. The pass asks it of every component
/// of every interface object each frame, where a dynamic_cast per kind would cost more than the
/// layout itself.
enum class LayoutRole : unsigned char { none, rect_transform, layout_group, size_fitter, canvas };

/// What a contact hook is told about the other body.
struct Collision {
    Ref<GameObject> game_object;
    std::string tag;
    std::string name;
};

class Component : public Object {
  public:
    ~Component() override;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool is_active_and_enabled() const;

    /// The registered type this component was made as (null for unregistered test types).
    const ComponentType* type() const { return type_; }
    std::string_view type_name() const;

    /// Runs `s` at once up to its first wait; it then resumes on the main loop until it
    /// returns, this component's object is hidden or destroyed, or the component whose
    /// member operation it is gets destroyed.
    void start_sequence(Sequence s);

    /// Overridden by the interface's layout types only.
    virtual LayoutRole layout_role() const { return LayoutRole::none; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Physics contacts, delivered after the step.
    virtual void OnCollisionEnter(const Collision& /*other*/) {}
    virtual void OnCollisionExit(const Collision& /*other*/) {}
    // Pointer presses on this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

  private:
    friend class GameObject;
    friend class Runtime;
    friend class Scene;
    friend class Registry;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_notified_ = false;  // OnEnable was called and OnDisable not yet
};

}  // namespace engine
