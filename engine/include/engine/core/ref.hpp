#pragma once
// A weak handle to an engine object. It reads as empty once its target is destroyed, so a
// component that keeps a reference across frames never touches a dead object.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Liveness {
    bool alive = true;
};

/// Thrown when an empty Ref is dereferenced; the engine catches it at the hook that ran.
class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), liveness_(target ? target->liveness() : nullptr) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return liveness_ && liveness_->alive ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        target_ = nullptr;
        liveness_.reset();
    }

  private:
    T& deref() const {
        T* t = get();
        if (!t) throw MissingReference("reference to a missing or destroyed object");
        return *t;
    }

    T* target_ = nullptr;
    std::shared_ptr<const Liveness> liveness_;
};

}  // namespace engine
