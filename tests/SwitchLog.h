#pragma once
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"

// Every setActive call the game makes, as "+Name" / "-Name", in order, while it lives.
class SwitchLog {
 public:
  explicit SwitchLog(zd::Engine& e) : engine_(e) {
    e.world.onSetActive = [this](zd::GameObject& o, bool on) { calls.push_back((on ? "+" : "-") + o.name); };
  }
  ~SwitchLog() { engine_.world.onSetActive = nullptr; }
  SwitchLog(const SwitchLog&) = delete;
  SwitchLog& operator=(const SwitchLog&) = delete;

  void clear() { calls.clear(); }
  std::vector<std::string> calls;

 private:
  zd::Engine& engine_;
};
