#include "platform/render/Window.h"

#include "platform/render/Renderer.h"

#include "platform/render/GlApi.h"
#include "platform/render/GlContext.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace zd {

namespace {

struct ContextAttempt {
  bool gles;
  int samples;
};

void setAttributes(const ContextAttempt& a) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
}

// libwayland prints its own line to stderr when it has no runtime directory to look in. Where
// Wayland cannot connect anyway, SDL is asked to try its other drivers, in its own order.
void skipWaylandWhereItCannotConnect() {
  if (SDL_getenv("SDL_VIDEODRIVER") || SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
  if (SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("XDG_RUNTIME_DIR")) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  skipWaylandWhereItCannotConnect();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("window: no display available (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Without a display SDL may fall back to drivers that draw nowhere. Fine for a hidden
  // window (off-screen rendering through EGL), wrong for one the player should see.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!options.hidden && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "window: no display available (SDL has only its '" + driver + "' video driver)";
    return nullptr;
  }
  // Shown only once a context works, so an attempt given up on never flashes on screen.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;

  // Desktop GL first, then GLES (phones); each with multisampling, then without.
  // Where the renderer is known before a context exists (a browser), a software one gets none.
  const bool softwareAhead =
      !options.msaaOnSoftware && Renderer::isSoftwareRasterizer(GlContext::rendererBeforeContext().c_str());
  const int samples = options.msaaSamples > 0 && !softwareAhead ? options.msaaSamples : 0;
  std::vector<ContextAttempt> attempts;
  for (bool gles : {false, true}) {
    if (samples > 0) attempts.push_back({gles, samples});
    attempts.push_back({gles, 0});
  }
  std::string failures;
  for (const ContextAttempt& attempt : attempts) {
    setAttributes(attempt);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, flags);
    if (!window) {
      failures += std::string(" [") + SDL_GetError() + "]";
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      failures += std::string(" [") + (attempt.gles ? "GLES 3.0" : "GL 3.3 core") + ": " + SDL_GetError() + "]";
      SDL_DestroyWindow(window);
      continue;
    }
    SDL_GL_MakeCurrent(window, context);
    GlContext::pinDriver();
    if (attempt.samples > 0 && !options.msaaOnSoftware &&
        Renderer::isSoftwareRasterizer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
      SDL_GL_DeleteContext(context);
      SDL_DestroyWindow(window);
      continue;  // the next attempt is the same without multisampling
    }
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    if (!options.hidden) SDL_ShowWindow(window);
    return std::unique_ptr<Window>(new Window(window, context, attempt.gles));
  }
  error = "window: cannot create an OpenGL 3.3 core or GLES 3.0 context:" + failures;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

Window::~Window() {
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

int Window::msaaSamples() const {
  int samples = 0;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  return samples;
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace zd
