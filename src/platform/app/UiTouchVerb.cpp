// The script verb `touchui ID down|move|up NAME [DX DY]`: a finger at the centre of the
// active UI element NAME, offset by DX, DY reference pixels (1280×720), scaled as the UI is, so
// a drag reaches as far across its stick or field on any screen. Drives joysticks, touch fields
// and hold buttons by name instead of by coordinates.
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/ui/RectTransform.h"

namespace zd {

namespace {

bool check(const InputScript::Action& a, std::string& error) {
  if (!InputScript::isFingerId(a.args[0])) return error = "touchui ID must be a whole number from 0 to 2147483647", false;
  const std::string& phase = a.args[1];
  if (phase != "down" && phase != "move" && phase != "up") return error = "touchui phase must be down, move or up", false;
  if (a.args.size() == 4) return error = "touchui needs both DX and DY", false;
  if (a.args.size() == 5 && (!NumberText::real32(a.args[3]) || !NumberText::real32(a.args[4])))
    return error = "touchui DX and DY must be numbers a float can hold", false;
  return true;
}

void run(Engine& e, const InputScript::Action& a, InputScript&) {
  GameObject* target = e.pointers.findUiObject(a.args[2]);
  if (!target) {
    Diagnostics::error("script line " + std::to_string(a.line) + ": no active UI object named " +
                       DiagnosticText::quoted(a.args[2]));
    return;
  }
  Vec2 p = e.pointers.rectOf(*target).centre();
  if (a.args.size() == 5)
    p += Vec2(*NumberText::real32(a.args[3]), *NumberText::real32(a.args[4])) *
         RectTransform::canvasScale(e.input.screenWidth(), e.input.screenHeight());
  InputScript::touch(e, InputScript::fingerId(a.args[0]), a.args[1], p);
}

const bool registered [[maybe_unused]] = InputScript::registerVerb({"touchui", 3, 5, run, check});

}  // namespace

}  // namespace zd
