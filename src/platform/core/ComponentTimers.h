#pragma once
#include <string_view>

namespace zd {

class Component;
class Routine;

// Calls that come back to a component later: scheduled methods and routines. The time
// facility keeps them; the world only says when a component stops or is gone.
class ComponentTimers {
 public:
  static ComponentTimers* currentOrNull();

  virtual void scheduleCall(Component& owner, std::string_view method, float seconds) = 0;
  virtual void startRoutine(Component& owner, Routine&& routine) = 0;
  // The component's object was deactivated: its routines end.
  virtual void stopRoutines(Component& owner) = 0;
  // Destroyed components were just swept from the world.
  virtual void dropDestroyed() = 0;

 protected:
  ComponentTimers();
  virtual ~ComponentTimers();
  ComponentTimers(const ComponentTimers&) = delete;
  ComponentTimers& operator=(const ComponentTimers&) = delete;
  void makeCurrent();

 private:
  ComponentTimers* previous_ = nullptr;
};

}  // namespace zd
