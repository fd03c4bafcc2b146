#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace zd {

struct WindowOptions {
  std::string title = "zdrive";
  int width = 1280;
  int height = 720;
  // For off-screen rendering: never shown, still has a framebuffer. Works without a display
  // where SDL's offscreen (EGL) driver does.
  bool hidden = false;
  bool resizable = true;
  bool vsync = true;
  int msaaSamples = 4;  // 0 for none; dropped when the driver refuses it
  // A software rasteriser shades every sample: multisampling there doubles the frame time
  // (Mesa's llvmpipe at 1280 x 720), so it is dropped unless this asks for it.
  bool msaaOnSoftware = false;
};

// An SDL window with a current OpenGL 3.3 core context (or OpenGL ES 3.0 where only that
// exists). It owns no events: the input layer polls SDL itself.
class Window {
 public:
  // Returns null and sets error when there is no display or no suitable context.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  glm::ivec2 drawableSize() const;  // pixels; may differ from the window size on high-density screens
  bool isGles() const { return gles_; }
  int msaaSamples() const;  // of the framebuffer it got
  void swapBuffers();

 private:
  Window(SDL_Window* window, void* context, bool gles) : window_(window), context_(context), gles_(gles) {}

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  bool gles_;
};

}  // namespace zd
