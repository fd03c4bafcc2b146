#include "game/screens/ControlPresetChoice.h"

#include "game/flow/ControlsHelp.h"
#include "platform/controls/ControlSettings.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using namespace zd;

namespace {
// Starts from the stored settings rather than fresh ones, so that leftHanded survives a change of
// preset.
void choose(ControlSettings::Preset p) {
  ControlSettings s = ControlSettings::read();
  s.preset = p;
  s.write();
}
}  // namespace

void ControlPresetChoice::start() {
  // Hides the tilt button where there is no sensor; refresh still colours it, so the reference
  // must be set either way.
  TiltChoice->setActive(Input::state().tiltSensor());
  refresh();
}

void ControlPresetChoice::Buttons() {
  choose(ControlSettings::Preset::Buttons);
  refresh();
}

void ControlPresetChoice::Auto() {
  choose(ControlSettings::Preset::Auto);
  refresh();
}

void ControlPresetChoice::Tilt() {
  choose(ControlSettings::Preset::Tilt);
  refresh();
}

void ControlPresetChoice::LeftHanded() {
  ControlSettings s = ControlSettings::read();
  s.leftHanded = !s.leftHanded;
  s.write();
  refresh();
}

void ControlPresetChoice::refresh() {
  const bool sensor = Input::state().tiltSensor();
  ControlSettings s = ControlSettings::read();
  auto shown = s.shown(sensor);
  auto light = [&](Ref<GameObject>& o, bool on) { o->getComponent<Image>()->color = on ? chosen : notChosen; };
  light(ButtonsChoice, shown == ControlSettings::Preset::Buttons);
  light(AutoChoice, shown == ControlSettings::Preset::Auto);
  light(TiltChoice, shown == ControlSettings::Preset::Tilt);
  light(LeftHandedChoice, s.leftHanded);
  DrivingHint->getComponent<Text>()->show(ControlsHelp::drivingHintKey(s, sensor));
}

void ControlPresetChoice::reflect(ClassBuilder<ControlPresetChoice>& c) {
  c.field("ButtonsChoice", &ControlPresetChoice::ButtonsChoice)
      .field("AutoChoice", &ControlPresetChoice::AutoChoice)
      .field("TiltChoice", &ControlPresetChoice::TiltChoice)
      .field("LeftHandedChoice", &ControlPresetChoice::LeftHandedChoice)
      .field("DrivingHint", &ControlPresetChoice::DrivingHint)
      .field("chosen", &ControlPresetChoice::chosen)
      .field("notChosen", &ControlPresetChoice::notChosen)
      .method("Buttons", &ControlPresetChoice::Buttons)
      .method("Auto", &ControlPresetChoice::Auto)
      .method("Tilt", &ControlPresetChoice::Tilt)
      .method("LeftHanded", &ControlPresetChoice::LeftHanded);
}

ZD_REGISTER_COMPONENT(ControlPresetChoice);

}  // namespace game
