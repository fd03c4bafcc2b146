#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ComponentTimers.h"
#include "platform/time/Routine.h"

namespace zd {

class Component;
class Object;

// Scheduled calls of a component's own method by name, and resumable routines, both on
// the game clock. Due work runs once per frame, in due order, then in order of request.
class Scheduler : public ComponentTimers {
 public:
  Scheduler() = default;
  // The current timers are the running engine's scheduler.
  static Scheduler& current() { return *currentOrNull(); }
  static Scheduler* currentOrNull() { return static_cast<Scheduler*>(ComponentTimers::currentOrNull()); }
  using ComponentTimers::makeCurrent;

  void setTime(double gameTime) { now_ = gameTime; }
  double now() const { return now_; }

  void schedule(Component& owner, std::string_view method, float seconds);
  void start(Component& owner, Routine routine);
  void runDue();
  void stopRoutines(Component& owner) override;
  void dropDestroyed() override;
  void scheduleCall(Component& owner, std::string_view method, float seconds) override { schedule(owner, method, seconds); }
  void startRoutine(Component& owner, Routine&& routine) override { start(owner, std::move(routine)); }
  size_t pendingCalls() const { return calls_.size(); }
  size_t runningRoutines() const { return routines_.size(); }

 private:
  struct Call {
    Component* owner;
    std::weak_ptr<const Object> life;
    std::string method;
    double due;
    uint64_t seq;
  };
  struct Running {
    Component* owner;
    std::weak_ptr<const Object> life;
    Routine routine;
    uint64_t seq;
    bool stopped = false;  // erased after the pass: a routine may stop itself while it runs
  };
  void step(Running& r);

  std::vector<Call> calls_;
  std::vector<std::unique_ptr<Running>> routines_;
  double now_ = 0;
  uint64_t seq_ = 0;
};

}  // namespace zd
