#include "platform/app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/app/Engine.h"
#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace zd {

namespace {

// A static inside the function is built on first use, so verbs can be registered from static
// initialisers in any order.
std::vector<InputScript::Verb>& verbs() {
  static std::vector<InputScript::Verb> v;
  return v;
}

// Checks and runs read numbers the same way, so a line the check passed cannot fail to run.
bool isPosition(const std::string& x, const std::string& y) { return NumberText::real32(x) && NumberText::real32(y); }
// Unwraps both numbers untested, so call it only on text that isPosition accepted.
Vec2 position(const std::string& x, const std::string& y) { return {*NumberText::real32(x), *NumberText::real32(y)}; }
// Gives -1 for text that is not a whole number from 0 to 2, which checkMouse turns into an error.
int mouseButton(const std::string& s) { return static_cast<int>(NumberText::whole(s, 0, 2).value_or(-1)); }

bool anyArgs(const InputScript::Action&, std::string&) { return true; }

bool keyArg(const InputScript::Action& a, std::string& error) {
  if (Key::fromName(a.args[0]) >= 0) return true;
  error = "unknown key " + DiagnosticText::quoted(a.args[0]);
  return false;
}

Vec2 uiCentre(Engine& e, const std::string& name, const InputScript::Action& a, bool& found) {
  GameObject* o = e.pointers.findUiObject(name);
  found = o != nullptr;
  if (!o) {
    Diagnostics::error("script line " + std::to_string(a.line) + ": no active UI object named " + DiagnosticText::quoted(name));
    return {0, 0};
  }
  return e.pointers.rectOf(*o).centre();
}

// The mouse is moved before the button goes down, so both input and UI see the press at p. Pointer
// -1 stands for the mouse; script fingers start at 0, so the two cannot collide.
void pointerPress(Engine& e, Vec2 p) {
  e.input.mouseMove(p);
  e.input.mouseButton(0, true);
  e.pointers.pointerDown(-1, p);
}

// Releases wherever the mouse is now. If another action moved it after a tap's press, the tap's
// release lands at the new place.
void pointerRelease(Engine& e) {
  Vec2 p = e.input.mousePosition();
  e.input.mouseButton(0, false);
  e.pointers.pointerUp(-1, p);
}

// The name goes unused; the parameter is there to fit the signature that queueNextFrame takes.
void releaseNamed(Engine& e, const std::string&) { pointerRelease(e); }
void keyUpNamed(Engine& e, const std::string& key) { e.input.keyUp(Key::fromName(key)); }

// Presses now and leaves the release to the next frame, so the button is held across a frame
// boundary. When the object is missing nothing is queued, and no stray release follows.
void runTap(Engine& e, const InputScript::Action& a, InputScript& s) {
  bool found;
  Vec2 p = uiCentre(e, a.args[0], a, found);
  if (!found) return;
  pointerPress(e, p);
  s.queueNextFrame(releaseNamed, a.args[0]);
}

void runPress(Engine& e, const InputScript::Action& a, InputScript&) {
  bool found;
  Vec2 p = uiCentre(e, a.args[0], a, found);
  if (found) pointerPress(e, p);
}

// Moves to the named object first, because pointerRelease takes its point from the mouse. Naming a
// different object than the press did makes a drag.
void runRelease(Engine& e, const InputScript::Action& a, InputScript&) {
  bool found;
  Vec2 p = uiCentre(e, a.args[0], a, found);
  if (!found) return;
  e.input.mouseMove(p);
  pointerRelease(e);
}

void runKey(Engine& e, const InputScript::Action& a, InputScript& s) {
  e.input.keyDown(Key::fromName(a.args[0]));
  s.queueNextFrame(keyUpNamed, a.args[0]);
}
void runKeyDown(Engine& e, const InputScript::Action& a, InputScript&) { e.input.keyDown(Key::fromName(a.args[0])); }
void runKeyUp(Engine& e, const InputScript::Action& a, InputScript&) { e.input.keyUp(Key::fromName(a.args[0])); }

// The verb is registered with exactly four arguments, and parse tests the count before calling
// this, so the indexing stays in range.
bool checkTouch(const InputScript::Action& a, std::string& error) {
  const std::string& phase = a.args[1];
  if (!InputScript::isFingerId(a.args[0])) return error = "touch ID must be a whole number from 0 to 2147483647", false;
  if (phase != "down" && phase != "move" && phase != "up") return error = "touch phase must be down, move or up", false;
  if (!isPosition(a.args[2], a.args[3])) return error = "touch X and Y must be numbers a float can hold", false;
  return true;
}

void runTouch(Engine& e, const InputScript::Action& a, InputScript&) {
  InputScript::touch(e, InputScript::fingerId(a.args[0]), a.args[1], position(a.args[2], a.args[3]));
}

bool checkMouse(const InputScript::Action& a, std::string& error) {
  const std::string& what = a.args[0];
  if (what == "move") {
    if (a.args.size() != 3 || !isPosition(a.args[1], a.args[2]))
      return error = "mouse move needs X Y, numbers a float can hold", false;
    return true;
  }
  if (what == "down" || what == "up") {
    if (a.args.size() != 2 || mouseButton(a.args[1]) < 0) return error = "mouse " + what + " needs BUTTON 0, 1 or 2", false;
    return true;
  }
  return error = "mouse action must be move, down or up", false;
}

void runMouse(Engine& e, const InputScript::Action& a, InputScript&) {
  if (a.args[0] == "move") {
    e.input.mouseMove(position(a.args[1], a.args[2]));
    return;
  }
  int b = mouseButton(a.args[1]);
  bool down = a.args[0] == "down";
  e.input.mouseButton(b, down);
  // Only button 0 acts as a UI pointer; the others reach the input state alone.
  if (b != 0) return;
  if (down)
    e.pointers.pointerDown(-1, e.input.mousePosition());
  else
    e.pointers.pointerUp(-1, e.input.mousePosition());
}

// Both sides of the first dot must be non-empty: "Car.honk" passes, ".honk" and "Car." do not.
// Whether the class and method exist is known only when the call runs.
bool checkCall(const InputScript::Action& a, std::string& error) {
  auto dot = a.args[0].find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == a.args[0].size()) return error = "call needs CLASS.METHOD", false;
  return true;
}

void runCall(Engine& e, const InputScript::Action& a, InputScript&) {
  const std::string& s = a.args[0];
  auto dot = s.find('.');
  if (!e.callMethod(s.substr(0, dot), s.substr(dot + 1)))
    Diagnostics::error("script line " + std::to_string(a.line) + ": no active " + DiagnosticText::shown(s.substr(0, dot)) +
                       " with a method " + DiagnosticText::shown(s.substr(dot + 1)));
}

// The initialiser runs for its side effect of filling the verb table; the value itself is never
// read.
const bool builtIns [[maybe_unused]] = [] {
  InputScript::registerVerb({"tap", 1, 1, runTap, anyArgs});
  InputScript::registerVerb({"press", 1, 1, runPress, anyArgs});
  InputScript::registerVerb({"release", 1, 1, runRelease, anyArgs});
  InputScript::registerVerb({"key", 1, 1, runKey, keyArg});
  InputScript::registerVerb({"keydown", 1, 1, runKeyDown, keyArg});
  InputScript::registerVerb({"keyup", 1, 1, runKeyUp, keyArg});
  InputScript::registerVerb({"touch", 4, 4, runTouch, checkTouch});
  InputScript::registerVerb({"mouse", 2, 3, runMouse, checkMouse});
  InputScript::registerVerb({"call", 1, 1, runCall, checkCall});
  return true;
}();

}  // namespace

// A move updates only the input state, while down and up also go to the UI pointers. Any phase
// other than "down" or "move" ends the touch, so callers must pass a valid word.
void InputScript::touch(Engine& e, int id, const std::string& phase, Vec2 p) {
  if (phase == "down") {
    e.input.touch(id, TouchPhase::Began, p);
    e.pointers.pointerDown(id, p);
  } else if (phase == "move") {
    e.input.touch(id, TouchPhase::Moved, p);
  } else {
    e.input.touch(id, TouchPhase::Ended, p);
    e.pointers.pointerUp(id, p);
  }
}

bool InputScript::isFingerId(const std::string& s) {
  return NumberText::whole(s, 0, std::numeric_limits<int>::max()).has_value();
}
int InputScript::fingerId(const std::string& s) {
  return static_cast<int>(*NumberText::whole(s, 0, std::numeric_limits<int>::max()));
}

bool InputScript::registerVerb(Verb v) {
  verbs().push_back(std::move(v));
  return true;
}

InputScript InputScript::parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      throw ContentError(DiagnosticText::path(fileName) + ":" + std::to_string(number) + ": " + why);
    };
    Action a;
    a.line = number;
    if (w[0] != "at" || w.size() < 3) fail("expected `at T ACTION ARGS…`");
    auto at = NumberText::real(w[1], 0, std::numeric_limits<double>::max());
    if (!at) fail("T must be a number of seconds ≥ 0");
    a.at = *at;
    a.verb = w[2];
    a.args.assign(w.begin() + 3, w.end());
    const Verb* verb = nullptr;
    for (auto& v : verbs())
      if (v.name == a.verb) verb = &v;
    if (!verb) fail("unknown action " + DiagnosticText::quoted(a.verb));
    int n = static_cast<int>(a.args.size());
    if (n < verb->minArgs || n > verb->maxArgs) fail("wrong number of arguments for " + DiagnosticText::quoted(a.verb));
    std::string error;
    if (!verb->check(a, error)) fail(error);
    script.actions_.push_back(std::move(a));
  }
  return script;
}

InputScript InputScript::load(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string shown = DiagnosticText::path(file.string());
  if (std::filesystem::is_directory(file, ec)) throw ContentError(shown + ": is a directory, not a script");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(shown + ": cannot be read");
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw ContentError(shown + ": cannot be read");
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes)
    throw ContentError(shown + ": longer than " + std::to_string(kMaxFileBytes >> 20) + " MiB, not a script");
  return parse(text, file.string());
}

void InputScript::queueNextFrame(void (*run)(Engine&, const std::string&), std::string arg) {
  queued_.push_back({run, std::move(arg)});
}

void InputScript::feed(Engine& engine, double t) {
  // Runs on the first feed, once for each verb the script uses, even if its first action is due
  // much later.
  if (!prepared_) {
    prepared_ = true;
    for (auto& v : verbs())
      if (v.prepare && std::any_of(actions_.begin(), actions_.end(), [&](const Action& a) { return a.verb == v.name; }))
        v.prepare(engine);
  }
  // Releases queued last frame come first, so a tap's up lands on the next frame.
  auto ups = std::move(pendingUps_);
  pendingUps_.clear();
  for (auto& d : ups) d.run(engine, d.arg);
  // "in file order": an action waits for every line before it.
  while (next_ < actions_.size() && actions_[next_].at <= t + 1e-9) {
    // With "at 2" written above "at 1", nothing runs at t = 1 and both run at t = 2. The tolerance
    // in the loop test absorbs rounding in the frame clock.
    const Action& a = actions_[next_++];
    for (auto& v : verbs())
      if (v.name == a.verb) v.run(engine, a, *this);
  }
  // Handed over only after this frame's actions are done. At 30 fps a tap at 1 s presses on frame
  // 30 and releases on frame 31.
  for (auto& d : queued_) pendingUps_.push_back(std::move(d));
  queued_.clear();
}

}  // namespace zd
