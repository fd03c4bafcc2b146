#pragma once
#include "platform/input/InputEvent.h"

namespace zd {

// Hears every piece of input that reaches the engine, as it arrives (a run's recorder).
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void heard(const InputEvent& event) = 0;
};

}  // namespace zd
