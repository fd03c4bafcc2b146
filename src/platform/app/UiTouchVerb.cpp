// The script verb `touchui ID down|move|up NAME [DX DY]`: a finger at the centre of the
// active UI element NAME, offset by DX, DY reference pixels (1280×720), scaled as the UI is, so
// a drag reaches as far across its stick or field on any screen. Drives joysticks, touch fields
// and hold buttons by name instead of by coordinates.
#include <cstdlib>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace zd {

namespace {

bool isNumber(const std::string& s) {
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}

bool check(const InputScript::Action& a, std::string& error) {
  char* end = nullptr;
  long id = std::strtol(a.args[0].c_str(), &end, 10);
  if (a.args[0].empty() || *end != '\0' || id < 0) return error = "touchui ID must be a whole number ≥ 0", false;
  const std::string& phase = a.args[1];
  if (phase != "down" && phase != "move" && phase != "up") return error = "touchui phase must be down, move or up", false;
  if (a.args.size() == 4) return error = "touchui needs both DX and DY", false;
  if (a.args.size() == 5 && (!isNumber(a.args[3]) || !isNumber(a.args[4])))
    return error = "touchui DX and DY must be numbers", false;
  return true;
}

void run(Engine& e, const InputScript::Action& a, InputScript&) {
  GameObject* target = e.pointers.findUiObject(a.args[2]);
  if (!target) {
    Diagnostics::error("script line " + std::to_string(a.line) + ": no active UI object named \"" + a.args[2] + "\"");
    return;
  }
  Vec2 p = e.pointers.rectOf(*target).centre();
  if (a.args.size() == 5)
    p += Vec2(std::stof(a.args[3]), std::stof(a.args[4])) *
         RectTransform::canvasScale(e.input.screenWidth(), e.input.screenHeight());
  InputScript::touch(e, std::stoi(a.args[0]), a.args[1], p);
}

const bool registered [[maybe_unused]] = InputScript::registerVerb({"touchui", 3, 5, run, check});

}  // namespace

}  // namespace zd
