#pragma once
#include <string>

namespace zd {

// What the current GL context is, and what it needs from the process. One implementation per
// target: the desktop asks libepoxy; in a browser it is always WebGL2 (GLES 3.0).
class GlContext {
 public:
  static bool isDesktopGl();
  static int version();  // 33 for 3.3
  // What draws: GL_RENDERER, or where the browser masks that, the one its debug extension gives.
  static std::string renderer();
  // What a context made now would draw with, asked before the window makes one: empty where
  // the only way to know is to make it (the desktop, which then asks renderer()).
  static std::string rendererBeforeContext();
  // Keeps the GL driver loaded for the rest of the process (where it is a shared library).
  static void pinDriver();
};

}  // namespace zd
