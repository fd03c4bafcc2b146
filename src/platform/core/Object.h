#pragma once
#include <memory>

namespace zd {

// Common base of scene objects and components: shared ownership plus a destroyed mark,
// so a Ref can tell a live target from one that was destroyed but is still held somewhere.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  bool isDestroyed() const { return destroyed_; }

 protected:
  friend class World;
  bool destroyed_ = false;
};

}  // namespace zd
