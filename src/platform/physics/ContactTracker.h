#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace zd {

class PhysicsBody;

// Which pairs of bodies touch, step to step, so that every entry is matched by one exit:
// when the pair comes apart, or when either body leaves the world while they touch.
class ContactTracker {
 public:
  struct Contact {
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    bool trigger = false;
    bool enteredA = false, enteredB = false;  // entry delivered to that side
    bool touching = false;                    // seen in the current step
    float impulse = 0;                        // summed over the step's contact points
    Vec3 velocityA{0}, velocityB{0};          // before the step that began the contact
    uint64_t order = 0;                       // creation order: events go out in this order
  };
  using Key = std::pair<const PhysicsBody*, const PhysicsBody*>;

  void beginStep();
  // The contact of this pair in the current step, created when new.
  Contact& touch(PhysicsBody* a, PhysicsBody* b, bool trigger);
  // Removes the contacts not seen this step and returns them (exits), and returns the keys of
  // the contacts that began (entries), both in creation order.
  void endStep(std::vector<Contact>& ended, std::vector<Key>& began);
  // Removes and returns every contact of a body that leaves the world, in creation order.
  std::vector<Contact> removeBody(const PhysicsBody* body);

  Contact* find(const Key& key);
  size_t size() const { return contacts_.size(); }

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second); }
  };
  static Key keyOf(const PhysicsBody* a, const PhysicsBody* b) { return a < b ? Key{a, b} : Key{b, a}; }

  std::unordered_map<Key, Contact, KeyHash> contacts_;
  uint64_t next_ = 0;
  std::vector<std::pair<uint64_t, Key>> fresh_;  // endStep's scratch, kept for its room
};

}  // namespace zd
