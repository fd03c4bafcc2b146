#include "platform/render/GlContext.h"

#include <cstdlib>

// web/engine.js; malloc'd
extern "C" char* zdrive_gl_renderer();
extern "C" char* zdrive_gl_renderer_before_context();

namespace zd {

// The browser's WebGL2 context is GLES 3.0, and its driver is no library of ours to keep.
bool GlContext::isDesktopGl() { return false; }

int GlContext::version() { return 30; }

namespace {

std::string taken(char* name) {
  std::string result = name ? name : "";
  std::free(name);
  return result;
}

}  // namespace

// WebGL reports "WebKit WebGL"; the real renderer (SwiftShader in a headless browser, say) is
// behind WEBGL_debug_renderer_info where the browser offers it.
std::string GlContext::renderer() { return taken(zdrive_gl_renderer()); }

// A canvas keeps the first context it was given, multisampled or not, so the window cannot
// make one and then drop it as the desktop does: a throwaway canvas's context is asked first.
std::string GlContext::rendererBeforeContext() { return taken(zdrive_gl_renderer_before_context()); }

void GlContext::pinDriver() {}

}  // namespace zd
