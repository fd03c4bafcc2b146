#include "platform/os/Vibration.h"

namespace zd {

// A desktop has no vibration of its own; its controllers rumble through the window's input.
void Vibration::phonePulse(int) {}

}  // namespace zd
