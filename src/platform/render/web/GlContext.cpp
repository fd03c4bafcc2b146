#include "platform/render/GlContext.h"

namespace zd {

// The browser's WebGL2 context is GLES 3.0, and its driver is no library of ours to keep.
bool GlContext::isDesktopGl() { return false; }

int GlContext::version() { return 30; }

void GlContext::pinDriver() {}

}  // namespace zd
