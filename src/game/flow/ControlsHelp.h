#pragma once
#include <string>

#include "platform/controls/ControlSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The help overlay's driving line, written on wake for the driving controls the level shows
// (the stored preset, as the driving controls read it).
class ControlsHelp : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Drive;  // carries the Text

  void awake() override;
  // The string table's key for how the car is driven with these controls on screen, one sentence.
  static const char* drivingHintKey(const zd::ControlSettings& settings, bool tiltSensor);

  static void reflect(zd::ClassBuilder<ControlsHelp>& c);
};

}  // namespace game
