#pragma once
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"

// Every setActive call the game makes, as "+Name" / "-Name", in order.
class SwitchLog {
 public:
  explicit SwitchLog(zd::Engine& e) {
    e.world.onSetActive = [this](zd::GameObject& o, bool on) { calls.push_back((on ? "+" : "-") + o.name); };
  }
  void clear() { calls.clear(); }
  std::vector<std::string> calls;
};
