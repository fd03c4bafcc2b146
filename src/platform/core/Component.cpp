#include "platform/core/Component.h"

#include "platform/core/ComponentTimers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace zd {

GameObject& Component::gameObject() const {
  // Under Boundary::run this throw ends the running hook and is reported.
  if (!owner_ || destroyed_) throw MissingReference("component's object is gone");
  return *owner_;
}

Transform& Component::transform() const { return gameObject().transform(); }

const std::string& Component::className() const {
  static const std::string unnamed = "Component";
  // typeid sees the derived class here. A successful lookup is cached; a class that is not found
  // is looked up again on the next call.
  if (!class_) class_ = Registry::get().find(std::type_index(typeid(*this)));
  return class_ ? class_->name : unnamed;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (World* w = World::currentOrNull(); w && owner_) w->enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return live_; }

void Component::schedule(std::string_view method, float seconds) {
  ComponentTimers::currentOrNull()->scheduleCall(*this, method, seconds);
}

void Component::startRoutine(Routine&& routine) {
  ComponentTimers::currentOrNull()->startRoutine(*this, static_cast<Routine&&>(routine));
}

}  // namespace zd
