// SDL's events as the game sees them: fingers, the mouse, keys, focus and the window's state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/WindowInput.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace zd;

namespace {

// Counts the pointer events that reach it.
class WindowPointerProbe : public Component {
 public:
  // Kind and pointer id in order of arrival, so a test compares the whole sequence and notices
  // extra or swapped events too.
  std::vector<std::string> events;
  void onPointerDown(const PointerEvent& e) override { events.push_back("down " + std::to_string(e.pointerId)); }
  void onPointerUp(const PointerEvent& e) override { events.push_back("up " + std::to_string(e.pointerId)); }
  void onPointerClick(const PointerEvent& e) override { events.push_back("click " + std::to_string(e.pointerId)); }
  static void reflect(ClassBuilder<WindowPointerProbe>&) {}
};
ZD_REGISTER_COMPONENT(WindowPointerProbe);

// SDL gives finger positions as fractions of the window, 0 to 1, with y running down from the top.
// The id is SDL's own and may be any number; the game's small ids are assigned by WindowInput.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Unlike fingers, the mouse is given in window units. `which` names the device: SDL_TOUCH_MOUSEID
// marks an event that SDL made up from a finger.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// The scancode is the key's place on the keyboard and sym is what the current layout prints there.
// A test can overwrite sym afterwards to imitate another layout.
SDL_Event key(Uint32 type, SDL_Scancode scancode, bool repeat = false, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// `which` tells the pads apart, so two pads can hold the same button at once.
SDL_Event padButton(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton b) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = Uint8(b);
  return e;
}

// The raw value covers the full signed 16-bit range for sticks, while triggers start from 0.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis a, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = Uint8(a);
  e.caxis.value = value;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Feeds hand-made SDL events straight to WindowInput, with no window and no event queue, and reads
// the outcome from the engine's input, the UI probe and the hooks.
class WindowEvents : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine->setScreenSize(1280, 720);
    windowInput = std::make_unique<WindowInput>(engine->input, engine->pointers);
    // The first size is the window in its own units, the second is its pixels. They are equal
    // here; the mouse test sets them apart to act as a dense screen.
    windowInput->setScreen({1280, 720}, {1280, 720});
    // A target over the left half of the screen.
    GameObject& pad = object("Pad");
    auto& rect = pad.addComponent<RectTransform>();
    // Anchor and pivot both sit at the middle of the left edge, so the rectangle covers x from 0
    // to 640 over the full height of 720.
    rect.anchor = {0, 0.5f};
    rect.pivot = {0, 0.5f};
    rect.size = {640, 720};
    probe = &pad.addComponent<WindowPointerProbe>();
  }
  // One frame: what a backend does in the input phase.
  void frame(std::initializer_list<SDL_Event> events) {
    // Must come before the events: it ends the one-frame states such as key down and key up, and
    // drops the touches that ended in the frame before.
    engine->input.beginFrame();
    for (const SDL_Event& e : events) windowInput->handle(e);
  }
  // Null when no touch has that id. The result points into the input's own list, so the tests ask
  // again after each frame.
  const Touch* touch(int id) const {
    for (const Touch& t : engine->input.touches())
      if (t.fingerId == id) return &t;
    return nullptr;
  }

  std::unique_ptr<WindowInput> windowInput;  // made once the engine is there
  WindowPointerProbe* probe = nullptr;
};

}  // namespace

// The smallest unused number becomes the id, whatever SDL calls the finger. Screen positions are
// fractions times pixels with y turned over: 0.25 * 1280 = 320 and (1 - 0.1) * 720 = 648.
TEST_F(WindowEvents, FingersTakeTheSmallestFreeIdAndReachTheUi) {
  frame({finger(SDL_FINGERDOWN, 1001, 0.25f, 0.1f), finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f)});
  ASSERT_NE(touch(0), nullptr);
  ASSERT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(0)->position, Vec2(320, 648)) << "pixels from the bottom-left";
  EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(1)->position, Vec2(960, 360));

  frame({finger(SDL_FINGERMOTION, 1001, 0.3f, 0.1f), finger(SDL_FINGERUP, 1002, 0.75f, 0.5f)});
  EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
  // The finger went from 0.25 to 0.3 of the width, and 0.05 * 1280 = 64 pixels.
  EXPECT_EQ(touch(0)->deltaPosition, Vec2(64, 0));
  // A lifted finger stays listed as Ended for this one frame, so the game can see it go. Its id
  // becomes free with the next.
  EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);

  frame({finger(SDL_FINGERDOWN, 1003, 0.1f, 0.9f)});  // id 1 is free again
  ASSERT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(0)->phase, TouchPhase::Stationary);
  frame({finger(SDL_FINGERUP, 1001, 0.3f, 0.1f), finger(SDL_FINGERUP, 1003, 0.1f, 0.9f)});

  // Finger 0 went down and up on the pad; the finger on the right half missed it; finger 1's
  // second life began and ended on it.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"down 0", "down 1", "up 0", "click 0", "up 1", "click 1"}));
}

// One press takes two roads: the game's touch list shows it as finger 0, while the UI hears it as
// pointer -1 and can tell it from a real finger.
TEST_F(WindowEvents, TheMouseIsFingerZeroWithoutATouchScreenAndPointerMinusOneForTheUi) {
  // A dense screen: the window is 640 x 360 units, drawn with 1280 x 720 pixels.
  windowInput->setScreen({640, 360}, {1280, 720});
  // The mouse stands in for a finger only where there is no touch device, so the rest of the test
  // depends on this.
  ASSERT_EQ(SDL_GetNumTouchDevices(), 0);
  frame({mouseMotion(100, 50), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50)});
  // Units are doubled to pixels before y is turned over: x is 100 * 2 = 200 and y is 720 - 50 * 2
  // = 620.
  EXPECT_EQ(engine->input.mousePosition(), Vec2(200, 620));
  EXPECT_TRUE(engine->input.getMouseButtonDown(0));
  ASSERT_NE(touch(0), nullptr);
  EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(0)->position, Vec2(200, 620));

  frame({mouseMotion(120, 50)});
  EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(touch(0)->position, Vec2(240, 620));
  frame({mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 50)});
  EXPECT_TRUE(engine->input.getMouseButtonUp(0));
  EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
  // An empty frame is enough to drop the ended touch.
  frame({});
  EXPECT_TRUE(engine->input.touches().empty());
  EXPECT_EQ(probe->events, (std::vector<std::string>{"down -1", "up -1", "click -1"}));

  // The right button is a button, not a finger, and no pointer.
  frame({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10)});
  EXPECT_TRUE(engine->input.getMouseButton(1));
  EXPECT_TRUE(engine->input.touches().empty());
  EXPECT_EQ(probe->events.size(), 3u);
}

// SDL can send a mouse copy of each touch. If it were let through, one finger would count as two
// touches and also press the left mouse button.
TEST_F(WindowEvents, SdlsOwnCopiesOfFingersAsMouseAreIgnored) {
  frame({finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 360, SDL_TOUCH_MOUSEID),
         mouseMotion(330, 360, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(engine->input.touches().size(), 1u);
  EXPECT_FALSE(engine->input.getMouseButton(0));
  // Even the copied motion leaves no trace: the mouse is still where it started.
  EXPECT_EQ(engine->input.mousePosition(), Vec2(0, 0));
  EXPECT_EQ(probe->events, (std::vector<std::string>{"down 0"}));
}

TEST_F(WindowEvents, KeysBecomeTheGameCodesByWhereTheySit) {
  const std::pair<SDL_Scancode, int> table[] = {{SDL_SCANCODE_ESCAPE, 27},
                                                {SDL_SCANCODE_SPACE, 32},
                                                {SDL_SCANCODE_UP, Key::Up},
                                                {SDL_SCANCODE_DOWN, Key::Down},
                                                {SDL_SCANCODE_LEFT, Key::Left},
                                                {SDL_SCANCODE_RIGHT, Key::Right},
                                                {SDL_SCANCODE_A, 'a'},
                                                {SDL_SCANCODE_Z, 'z'},
                                                {SDL_SCANCODE_W, 'w'},
                                                {SDL_SCANCODE_AC_BACK, 27},
                                                {SDL_SCANCODE_RETURN, Key::Enter},
                                                {SDL_SCANCODE_KP_ENTER, Key::Enter}};
  for (auto& [scancode, code] : table) {
    SCOPED_TRACE(SDL_GetScancodeName(scancode));
    frame({key(SDL_KEYDOWN, scancode)});
    EXPECT_TRUE(engine->input.getKeyDown(code));
    frame({key(SDL_KEYDOWN, scancode, true)});  // the keyboard's auto-repeat is not a new press
    EXPECT_FALSE(engine->input.getKeyDown(code));
    EXPECT_TRUE(engine->input.getKey(code));
    frame({key(SDL_KEYUP, scancode)});
    EXPECT_TRUE(engine->input.getKeyUp(code));
    EXPECT_FALSE(engine->input.getKey(code));
  }
  EXPECT_EQ(WindowInput::keyCode(SDL_SCANCODE_F1), -1);
  EXPECT_EQ(WindowInput::keyCode(SDL_SCANCODE_LSHIFT), -1);

  // On an AZERTY keyboard the key where W sits says "z": it is still the game's w.
  SDL_Event azerty = key(SDL_KEYDOWN, SDL_SCANCODE_W);
  azerty.key.keysym.sym = SDLK_z;
  frame({azerty});
  EXPECT_TRUE(engine->input.getKey('w'));
  EXPECT_FALSE(engine->input.getKey('z'));
}

// The shortcut acts on the press alone: four events for two shortcuts give two toggles.
TEST_F(WindowEvents, F11AndAltEnterSwitchFullscreenAndNeverReachTheGame) {
  int toggles = 0;
  windowInput->hooks.toggleFullscreen = [&] { ++toggles; };
  frame({key(SDL_KEYDOWN, SDL_SCANCODE_F11), key(SDL_KEYUP, SDL_SCANCODE_F11)});
  // Alt is read from the modifiers carried by the Enter event itself; no separate Alt key event is
  // sent here.
  frame({key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, false, KMOD_LALT), key(SDL_KEYUP, SDL_SCANCODE_RETURN, false, KMOD_LALT)});
  EXPECT_EQ(toggles, 2);
  EXPECT_FALSE(engine->input.getKeyDown(Key::Enter));
  frame({key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});  // Enter alone confirms
  EXPECT_EQ(toggles, 2);
  EXPECT_TRUE(engine->input.getKeyDown(Key::Enter));
}

TEST_F(WindowEvents, PadButtonsAddUpOverPadsAndSticksReadTheLastMoved) {
  frame({padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_A),
         padButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A), padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768),
         padAxis(4, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
  EXPECT_TRUE(engine->input.getPadButtonDown(PadButton::A));
  EXPECT_FLOAT_EQ(engine->input.padAxis(PadAxis::LeftY), -1);
  EXPECT_FLOAT_EQ(engine->input.padAxis(PadAxis::TriggerRight), 1);
  EXPECT_EQ(engine->input.padMove(), Vec2(0, 1)) << "stick up is forward";
  frame({padButton(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_A)});
  EXPECT_TRUE(engine->input.getPadButton(PadButton::A)) << "the other pad still holds it";
  frame({padButton(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_A)});
  EXPECT_TRUE(engine->input.getPadButtonUp(PadButton::A));

  frame({padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_DPAD_LEFT)});
  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(engine->input.getPadButtonUp(PadButton::DpadLeft)) << "looking away lets go of the pad too";
  EXPECT_EQ(engine->input.padMove(), Vec2(0, 0)) << "and its sticks";
  EXPECT_FLOAT_EQ(engine->input.padAxis(PadAxis::TriggerRight), 0);
  frame({padButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_DPAD_LEFT)});
  EXPECT_TRUE(engine->input.getPadButtonDown(PadButton::DpadLeft)) << "a press after coming back is a press";
  frame({padButton(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_DPAD_LEFT)});
  EXPECT_FALSE(engine->input.getPadButton(PadButton::DpadLeft)) << "pad 3's old hold is forgotten";
}

// Each reason has its own bit: 1 for lost focus, 2 for minimised, 4 for the background. They
// overlap, so each is reported going and coming back by itself and one return does not cancel the
// others.
TEST_F(WindowEvents, LookingAwayAndBackReachTheEngine) {
  std::vector<std::string> seen;
  windowInput->hooks.away = [&](Engine::Away reason, bool away) {
    seen.push_back(std::to_string(unsigned(reason)) + (away ? " away" : " back"));
  };
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_Event foreground{};
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED), background, foreground,
         windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_EQ(seen, (std::vector<std::string>{"1 away", "2 away", "4 away", "4 back", "2 back", "1 back"}));
}

TEST(WindowTilt, TurningTheDeviceLikeAWheelBy30DegreesIsFullLock) {
  const float g = 9.81f;
  const struct { float degrees, tilt; } cases[] = {{0, 0}, {15, 0.5f}, {-15, -0.5f}, {30, 1}, {60, 1}, {-45, -1}};
  for (auto& c : cases) {
    float r = c.degrees * 3.14159265f / 180;
    float accel[3] = {g * std::cos(r), g * std::sin(r), 0.5f};
    EXPECT_NEAR(WindowInput::tiltOf(accel), c.tilt, 1e-4) << c.degrees;
  }
  float flat[3] = {0, 0, g};
  EXPECT_EQ(WindowInput::tiltOf(flat), 0) << "lying flat: no steering";
}

TEST_F(WindowEvents, LosingFocusLetsGoOfEverythingHeld) {
  GameObject& gas = object("Gas");
  auto& rect = gas.addComponent<RectTransform>();
  rect.anchor = {1, 0};
  rect.pivot = {1, 0};
  rect.size = {200, 200};
  auto& pedal = gas.addComponent<Button>();
  frame({key(SDL_KEYDOWN, SDL_SCANCODE_UP), finger(SDL_FINGERDOWN, 9, 0.95f, 0.95f),
         mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100)});
  ASSERT_TRUE(pedal.pressed());
  ASSERT_EQ(engine->input.touches().size(), 2u);  // the finger and the mouse

  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(engine->input.getKeyUp(Key::Up));
  EXPECT_FALSE(engine->input.getKey(Key::Up));
  EXPECT_TRUE(engine->input.getMouseButtonUp(0));
  EXPECT_FALSE(pedal.pressed()) << "a hold button does not stay held while the player is away";
  for (const Touch& t : engine->input.touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);

  // The key coming up later, after focus returns, is no second release.
  frame({key(SDL_KEYUP, SDL_SCANCODE_UP)});
  EXPECT_FALSE(engine->input.getKeyUp(Key::Up));
}

TEST_F(WindowEvents, QuitAndMinimiseAreNoted) {
  frame({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_TRUE(windowInput->minimised());
  frame({windowEvent(SDL_WINDOWEVENT_RESTORED)});
  EXPECT_FALSE(windowInput->minimised());
  EXPECT_FALSE(windowInput->quitRequested());
  // Only SDL_QUIT asks to quit; minimising and restoring before it left the request unset.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  frame({quit});
  EXPECT_TRUE(windowInput->quitRequested());
}
