#include "platform/app/ModuleTable.h"

namespace zd {

const std::vector<Services::ModuleRow>& moduleTable() {
  using Phase = Services::Phase;
  static const std::vector<Services::ModuleRow> table = {
      {"ads", {}},  // settings and ad services, ready before the first scene asks for an ad
      {"physics", {Phase::PhysicsStep}},
      {"animation", {Phase::Animate}},  // clips pose first; tweens move on top of them
      {"tween", {Phase::Animate}},
      // The headless driver of the "autodrive" verb, in game/level: named here, never included.
      {"roadAutopilot", {Phase::Input}},
      {"placements", {Phase::EndOfFrame}},  // samples where things stand once the frame is done
      // The best run's ghost, in game/level: placed once the frame's physics and tweens are done.
      {"ghostRace", {Phase::Animate}},
  };
  return table;
}

}  // namespace zd
