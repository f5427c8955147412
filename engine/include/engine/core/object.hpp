#pragma once
// The base of everything a Ref can point to: game objects and components.
#include <memory>

#include "engine/core/ref.hpp"

namespace engine {

class Object {
  public:
    Object() : liveness_(std::make_shared<Liveness>()) {}
    virtual ~Object() { liveness_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::shared_ptr<const Liveness> liveness() const { return liveness_; }
    /// Destroy was asked for; the object goes at the end of the frame.
    bool destroy_pending() const { return destroy_pending_; }

  protected:
    friend class Scene;
    friend class Runtime;
    void mark_dead() { liveness_->alive = false; }
    bool destroy_pending_ = false;

  private:
    std::shared_ptr<Liveness> liveness_;
};

}  // namespace engine
