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
  };
  return table;
}

}  // namespace zd
