#include "platform/os/Vibration.h"

#include <emscripten.h>

namespace zd {

// clang-format off
EM_JS(void, zdrive_vibrate, (int milliseconds), {
  // A cross-origin frame may not allow it; the browser then refuses and says so on the console.
  var policy = document.permissionsPolicy || document.featurePolicy;
  if (policy && policy.allowsFeature && !policy.allowsFeature('vibrate')) return;
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

void Vibration::phonePulse(int milliseconds) { zdrive_vibrate(milliseconds); }

}  // namespace zd
