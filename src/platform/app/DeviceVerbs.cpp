// The script verbs for what a player holds and where they look:
//   pad BUTTON down|up      a game controller's button
//   axis AXIS VALUE         a stick (−1…1, y down-positive) or a trigger (0…1)
//   tilt VALUE              the device tilted, −1 full left … 1 full right (a script that tilts has a sensor)
//   focus lost|gained       the window's focus
//   background enter|leave  the application going to the background and back
// They reach the engine where the window's events do.
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/NumberText.h"

namespace zd {

namespace {

bool checkPad(const InputScript::Action& a, std::string& error) {
  if (Gamepad::buttonFromName(a.args[0]) < 0)
    return error = "unknown pad button " + DiagnosticText::quoted(a.args[0]) +
                   " (a b x y back start leftshoulder rightshoulder dpup dpdown dpleft dpright)",
           false;
  if (a.args[1] != "down" && a.args[1] != "up") return error = "pad needs down or up", false;
  return true;
}

void runPad(Engine& e, const InputScript::Action& a, InputScript&) {
  e.input.padButton(PadButton(Gamepad::buttonFromName(a.args[0])), a.args[1] == "down");
}

bool checkAxis(const InputScript::Action& a, std::string& error) {
  int axis = Gamepad::axisFromName(a.args[0]);
  if (axis < 0)
    return error = "unknown axis " + DiagnosticText::quoted(a.args[0]) + " (leftx lefty rightx righty triggerleft triggerright)",
           false;
  bool trigger = axis >= int(PadAxis::TriggerLeft);
  if (!NumberText::real(a.args[1], trigger ? 0 : -1, 1))
    return error = std::string("axis ") + a.args[0] + " needs a number from " + (trigger ? "0" : "-1") + " to 1", false;
  return true;
}

void runAxis(Engine& e, const InputScript::Action& a, InputScript&) {
  e.input.padAxis(PadAxis(Gamepad::axisFromName(a.args[0])), float(*NumberText::real(a.args[1], -1, 1)));
}

bool checkTilt(const InputScript::Action& a, std::string& error) {
  if (!NumberText::real(a.args[0], -1, 1)) return error = "tilt needs a number from -1 to 1", false;
  return true;
}

void runTilt(Engine& e, const InputScript::Action& a, InputScript&) {
  e.input.setTilt(float(*NumberText::real(a.args[0], -1, 1)));
}
void prepareTilt(Engine& e) { e.input.setTiltSensor(true); }

bool checkFocus(const InputScript::Action& a, std::string& error) {
  if (a.args[0] != "lost" && a.args[0] != "gained") return error = "focus needs lost or gained", false;
  return true;
}

void runFocus(Engine& e, const InputScript::Action& a, InputScript&) { e.setAway(Engine::Away::Focus, a.args[0] == "lost"); }

bool checkBackground(const InputScript::Action& a, std::string& error) {
  if (a.args[0] != "enter" && a.args[0] != "leave") return error = "background needs enter or leave", false;
  return true;
}

void runBackground(Engine& e, const InputScript::Action& a, InputScript&) {
  e.setAway(Engine::Away::Background, a.args[0] == "enter");
}

const bool registered [[maybe_unused]] = [] {
  InputScript::registerVerb({"pad", 2, 2, runPad, checkPad});
  InputScript::registerVerb({"axis", 2, 2, runAxis, checkAxis});
  InputScript::registerVerb({"tilt", 1, 1, runTilt, checkTilt, prepareTilt});
  InputScript::registerVerb({"focus", 1, 1, runFocus, checkFocus});
  InputScript::registerVerb({"background", 1, 1, runBackground, checkBackground});
  return true;
}();

}  // namespace

}  // namespace zd
