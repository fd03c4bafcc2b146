/*
 * Turns per-step sightings of touching pairs into entries and exits. A step runs beginStep(), then
 * touch() for each pair seen, then endStep(), which drops the pairs left unmarked. The map has no
 * useful order, so results are sorted by creation number.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace zd {

namespace {
bool byOrder(const ContactTracker::Contact& x, const ContactTracker::Contact& y) { return x.order < y.order; }
}  // namespace

void ContactTracker::beginStep() {
  for (auto& [key, c] : contacts_) {
    c.touching = false;
    c.impulse = 0;
  }
}

ContactTracker::Contact& ContactTracker::touch(PhysicsBody* a, PhysicsBody* b, bool trigger) {
  Key key = keyOf(a, b);
  auto [it, inserted] = contacts_.try_emplace(key);
  Contact& c = it->second;
  if (inserted) {
    // The key ignores which body comes first, but a and b stay as the first call gave them. A
    // caller passing the pair swapped must compare with a before filling per-side values.
    c.a = a;
    c.b = b;
    c.trigger = trigger;
    c.order = next_++;
  }
  c.touching = true;
  return c;
}

void ContactTracker::endStep(std::vector<Contact>& ended, std::vector<Key>& began) {
  ended.clear();
  began.clear();
  fresh_.clear();
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    Contact& c = it->second;
    if (!c.touching) {
      ended.push_back(c);
      it = contacts_.erase(it);
      continue;
    }
    // An older contact is listed again for as long as neither side is marked as entered.
    if (!c.enteredA && !c.enteredB) fresh_.push_back({c.order, it->first});
    ++it;
  }
  std::sort(ended.begin(), ended.end(), byOrder);
  std::sort(fresh_.begin(), fresh_.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [order, key] : fresh_) began.push_back(key);
}

std::vector<ContactTracker::Contact> ContactTracker::removeBody(const PhysicsBody* body) {
  std::vector<Contact> out;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->second.a == body || it->second.b == body) {
      out.push_back(it->second);
      // Erasing returns the next element, so the walk goes on without a skip.
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(out.begin(), out.end(), byOrder);
  return out;
}

ContactTracker::Contact* ContactTracker::find(const Key& key) {
  auto it = contacts_.find(key);
  return it == contacts_.end() ? nullptr : &it->second;
}

}  // namespace zd
