#pragma once
#include <cstdint>

#include "platform/app/Engine.h"

namespace zd {

class GameObject;

// Writes to the trace, every half second of the trace clock, where the driven car (the
// object tagged "Player"), the walking character and the drawn camera are: `placement`
// events with `role`, `object` and `position`, so a run reads back as a path.
class PlacementTracer : public Engine::Module {
 public:
  static constexpr double kInterval = 0.5;

  explicit PlacementTracer(Engine& engine) : engine_(engine) {}
  void sample();
  // The last interval traced: a replay's trace goes on where the recording's was.
  int64_t lastTick() const { return lastTick_; }
  void setLastTick(int64_t tick) { lastTick_ = tick; }

 private:
  void emit(const char* role, GameObject& object);

  Engine& engine_;
  int64_t lastTick_ = -1;
};

}  // namespace zd
