#pragma once
#include <cstdint>

namespace zd {

// One piece of input as it reached the engine: a device, a script or the page fed it through
// InputState, PointerRouter or Engine, and a replay feeds it back through the same call.
struct InputEvent {
  enum class Kind : uint8_t {
    KeyDown,          // a: key code
    KeyUp,            // a: key code
    MouseMove,        // x, y
    MouseButton,      // a: button, b: 1 down / 0 up
    Touch,            // a: finger, b: TouchPhase, x, y
    PadButton,        // a: PadButton, b: 1 down / 0 up
    PadAxis,          // a: PadAxis, x: value
    TiltSensor,       // b: 1 present / 0 absent
    Tilt,             // x: value
    PointerDown,      // a: pointer id, x, y
    PointerUp,        // a: pointer id, x, y
    ScreenSize,       // a: width, b: height
    Away,             // a: Engine::Away reason bits, b: 1 away / 0 back
    AskToPause,       // a pad in use went away
    Call,             // a: index into Run::calls ("Class.method")
    VideoEnd,         // a: ShowResult
    ReleaseInput,     // every key, button, stick and finger let go (InputState::releaseAll)
    ReleasePointers,  // every UI press let go (PointerRouter::releaseAll)
    Count
  };
  Kind kind = Kind::KeyDown;
  bool betweenFrames = false;  // arrived outside a frame (a page hidden), fed before the next one
  int32_t a = 0, b = 0;
  float x = 0, y = 0;
  bool operator==(const InputEvent&) const = default;
};

}  // namespace zd
