#include "platform/render/GlContext.h"

#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

namespace zd {

bool GlContext::isDesktopGl() { return epoxy_is_desktop_gl(); }

int GlContext::version() { return epoxy_gl_version(); }

std::string GlContext::renderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

std::string GlContext::rendererBeforeContext() { return ""; }

// Mesa unloads its GL driver when SDL closes the display connection, taking with it the
// globals that still point at the driver's allocations: LeakSanitizer then reports them as
// leaks, and the next window loads the driver again. Pinned, the driver stays for the process.
void GlContext::pinDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string path = info->dlpi_name ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string::npos || path.find("libGLX_mesa") != std::string::npos ||
            path.find("libEGL_mesa") != std::string::npos)
          dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace zd
