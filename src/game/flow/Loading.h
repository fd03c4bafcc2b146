#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/time/Routine.h"

namespace game {

// The loading screen: once the target scene is ready, waits two seconds and loads it.
class Loading : public zd::Component {
 public:
  static inline std::string levelName = "Loading";

  void update() override;

  static void reflect(zd::ClassBuilder<Loading>& c);

 private:
  zd::Routine wait();
  bool waiting_ = false;
};

}  // namespace game
