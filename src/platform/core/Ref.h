#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/MissingReference.h"
#include "platform/core/Object.h"

namespace zd {

// A reference from a game field to a scene object or component. Using it while empty or
// after its target was destroyed throws MissingReference.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }
  template <class U>
  Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

  void reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? std::weak_ptr<const Object>(static_cast<const Object*>(target)->shared_from_this())
                   : std::weak_ptr<const Object>();
  }

  // True while the target exists and is not destroyed; the one test game code may make.
  bool valid() const { return ptr_ && !life_.expired() && !ptr_->isDestroyed(); }
  explicit operator bool() const { return valid(); }

  T* get() const {
    if (!valid()) throw MissingReference(ptr_ ? "destroyed reference" : "empty reference");
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  // Identity without a liveness check (for comparisons and bookkeeping only).
  T* raw() const { return ptr_; }
  bool operator==(const Ref& o) const { return ptr_ == o.ptr_; }

 private:
  template <class U>
  friend class Ref;
  std::weak_ptr<const Object> life_;
  T* ptr_ = nullptr;
};

}  // namespace zd
