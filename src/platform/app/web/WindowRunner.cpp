#include "platform/app/WindowRunner.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/RunPlayer.h"
#include "platform/app/StartFailure.h"
#include "platform/app/WindowSession.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/StoreSync.h"
#include "platform/ui/SafeArea.h"

namespace zd {

namespace {

constexpr double kLongestFrame = 0.1;  // a stall (a tab in the background) counts as this much
constexpr const char* kCanvas = "#canvas";
// Past this density a phone's pixels are too small to see one by one, and a frame would shade
// up to 2.25 times as many for nothing.
constexpr double kMostDensity = 2;

// The browser owns the loop: it calls frame() once per animation frame, and the session lives
// between the calls.
struct BrowserLoop {
  std::unique_ptr<WindowSession> session;
  double lastMs = 0;
  bool watchReported = false;
};

BrowserLoop& loop() {
  static BrowserLoop l;
  return l;
}

// The drawing buffer follows the canvas's CSS size at the screen's pixel density (at most
// kMostDensity), so the game is sharp on a phone and follows resizes and rotation; the engine
// sees the new size on the next frame (WindowSession reads the drawable size).
void followCanvasSize() {
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 || cssH < 1) return;
  const BrowserLoop& l = loop();
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMostDensity) * (l.session ? l.session->drawingScale() : 1);
  const int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
  int currentW = 0, currentH = 0;
  emscripten_get_canvas_element_size(kCanvas, &currentW, &currentH);
  if (w != currentW || h != currentH) emscripten_set_canvas_element_size(kCanvas, w, h);
}

void frame() {
  BrowserLoop& l = loop();
  const double now = emscripten_get_now();
  const double seconds = std::clamp((now - l.lastMs) / 1000, 0.0, kLongestFrame);
  l.lastMs = now;
  followCanvasSize();
  if (l.session->frame(seconds)) l.session->window().swapBuffers();
  // A watched run's verdict, once, as the desktop's window gives it when it closes.
  if (const RunPlayer* p = l.session->player(); p && p->finished() && !l.watchReported) {
    l.watchReported = true;
    if (p->reproduced())
      std::printf("zdrive: replay reproduced all %zu checkpoints\n", p->checkpointsMet());
    else
      std::fprintf(stderr, "zdrive: replay: frame %u differed from the recording (%zu checkpoints reproduced)\n",
                   p->firstDifference().value_or(p->frame()), p->checkpointsMet());
    std::fflush(stdout);
  }
}

}  // namespace

int WindowRunner::run(const CommandLine& cl) {
  // A screenshot steps the game as fast as it can in a blocking loop, which a page must not.
  if (cl.screenshot) return StartFailure::report("--screenshot works on the desktop only");
  BrowserLoop& l = loop();
  std::string error;
  followCanvasSize();
  l.session = WindowSession::open(cl, error);
  if (!l.session) return StartFailure::report(error);
  l.session->scaleWholeBuffer(true);
  // In a page the canvas loses and regains focus as it loads, goes fullscreen or rotates: only the
  // page being hidden (below) is the player looking away.
  auto away = std::move(l.session->input().hooks.away);
  l.session->input().hooks.away = [away](Engine::Away reason, bool isAway) {
    if (reason != Engine::Away::Focus && away) away(reason, isAway);
  };
  l.lastMs = emscripten_get_now();
  emscripten_set_main_loop(frame, 0, false);  // at the browser's animation frame rate
  return 0;
}

}  // namespace zd

// The page calls these when it is hidden (visibilitychange, pagehide) and shown again. Hidden is
// the player looking away, as a window losing focus is: a running level pauses at once (the
// browser runs no more frames for a hidden page, and one later would first move the car on) and
// what is stored goes to IndexedDB now.
extern "C" EMSCRIPTEN_KEEPALIVE void zdrive_page_hidden() {
  using namespace zd;
  BrowserLoop& l = loop();
  if (!l.session) return;
  l.session->lookAway(Engine::Away::Background, true);
  if (l.session->frame(0)) l.session->window().swapBuffers();  // the pause overlay, for the tab's preview
  StoreSync::requestExchange();                                // to IndexedDB now: the page may not come back
}

extern "C" EMSCRIPTEN_KEEPALIVE void zdrive_page_shown() {
  using namespace zd;
  BrowserLoop& l = loop();
  if (l.session) l.session->lookAway(Engine::Away::Background, false);
}

// The browser's back button inside a level: the page keeps the player on it, and a running level
// pauses, as escape would pause it.
extern "C" EMSCRIPTEN_KEEPALIVE void zdrive_page_back() {
  zd::BrowserLoop& l = zd::loop();
  if (l.session && !l.session->watch()) l.session->engine().askToPause();
}

// The page's safe area (CSS env(safe-area-inset-*): a notch, a camera cut-out, rounded corners),
// in pixels of the drawing buffer.
extern "C" EMSCRIPTEN_KEEPALIVE void zdrive_page_insets(double left, double right, double top, double bottom) {
  zd::SafeArea::setInsets({float(left), float(right), float(top), float(bottom)});
}

// The scale the 3D view is drawn at, of the capped density (1: full), for tools.
extern "C" EMSCRIPTEN_KEEPALIVE double zdrive_page_scene_scale() {
  zd::BrowserLoop& l = zd::loop();
  return l.session ? l.session->renderer().sceneScale() * l.session->drawingScale() : 0;
}

// The watched run so far, for the page's window.zdrive.replay(): {"frame", "finished",
// "reproduced", "checkpoints" (met so far), "firstDifference" (a frame or null)}, or null when
// no run is watched.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zdrive_page_replay() {
  static std::string answer;
  const zd::RunPlayer* p = zd::loop().session ? zd::loop().session->player() : nullptr;
  if (!p) return "null";
  const auto differed = p->firstDifference();
  answer = "{\"frame\":" + std::to_string(p->frame()) + ",\"finished\":" + (p->finished() ? "true" : "false") +
           ",\"reproduced\":" + (p->reproduced() ? "true" : "false") + ",\"checkpoints\":" + std::to_string(p->checkpointsMet()) +
           ",\"firstDifference\":" + (differed ? std::to_string(*differed) : std::string("null")) + "}";
  return answer.c_str();
}
