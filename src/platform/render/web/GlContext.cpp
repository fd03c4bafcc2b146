#include "platform/render/GlContext.h"

#include <cstdlib>

extern "C" char* zdrive_gl_renderer();  // web/engine.js; malloc'd

namespace zd {

// The browser's WebGL2 context is GLES 3.0, and its driver is no library of ours to keep.
bool GlContext::isDesktopGl() { return false; }

int GlContext::version() { return 30; }

// WebGL reports "WebKit WebGL"; the real renderer (SwiftShader in a headless browser, say) is
// behind WEBGL_debug_renderer_info where the browser offers it.
std::string GlContext::renderer() {
  char* name = zdrive_gl_renderer();
  std::string result = name ? name : "";
  std::free(name);
  return result;
}

void GlContext::pinDriver() {}

}  // namespace zd
