#include "platform/app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/Engine.h"
#include "platform/app/RunPlayer.h"
#include "platform/app/StartFailure.h"
#include "platform/app/WindowSession.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/ProgressStore.h"

namespace zd {

namespace {

constexpr double kScreenshotStep = WindowSession::kScreenshotStep;
constexpr double kLongestFrame = 0.1;         // a stall (window drag, breakpoint) counts as this much
constexpr double kShortestFrame = 1.0 / 240;  // without vsync, do not spin faster than this

int fail(const std::string& message) { return StartFailure::report(message); }

int runWindow(const CommandLine& cl);

}  // namespace

int WindowRunner::run(const CommandLine& cl) {
  int code = runWindow(cl);
  SDL_Quit();  // last, once the window, the speakers and the engine are gone; also lets go of D-Bus
  return code;
}

namespace {

int runWindow(const CommandLine& cl) {
  std::string error;
  std::unique_ptr<WindowSession> session = WindowSession::open(cl, error);
  if (!session) return fail(error);

  if (cl.screenshot) {
    const auto lastFrame = static_cast<long long>(std::llround(cl.at / kScreenshotStep));
    bool drew = false;
    for (long long f = 0; f <= lastFrame && !session->input().quitRequested(); ++f) {
      session->drawNextFrame(f == lastFrame);
      drew = session->frame(kScreenshotStep);
    }
    if (!drew) return fail("the run ended before " + std::to_string(cl.at) + " s; no screenshot");
    PixelImage image = session->renderer().readPixels(session->screen());
    if (!image.savePng(*cl.screenshot, error)) return fail(error);
    std::fflush(stdout);
    return session->engine().store().flush() ? 0 : CommandLine::kUnsavedProgress;
  }

  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double frameSeconds = 1.0 / 60;
  bool watchReported = false;
  while (!session->input().quitRequested()) {
    if (session->frame(frameSeconds))
      session->window().swapBuffers();
    else
      SDL_Delay(16);  // minimised: nothing to show and no vsync to set the pace
    // A watched run's verdict, once, when it has played to its end.
    if (const RunPlayer* p = session->player(); p && p->finished() && !watchReported) {
      watchReported = true;
      if (!p->reproduced())
        std::fprintf(stderr, "zdrive: replay: frame %u differed from the recording (%zu checkpoints reproduced)\n",
                     p->firstDifference().value_or(p->frame()), p->checkpointsMet());
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last) / ticksPerSecond;
    if (elapsed < kShortestFrame) {
      SDL_Delay(static_cast<Uint32>((kShortestFrame - elapsed) * 1000));
      now = SDL_GetPerformanceCounter();
      elapsed = static_cast<double>(now - last) / ticksPerSecond;
    }
    last = now;
    frameSeconds = std::min(elapsed, kLongestFrame);
  }
  std::fflush(stdout);
  // As headless: progress that stays in memory is lost with the process. The session goes now,
  // and the store says on stderr how much it could not save.
  return session->engine().store().flush() ? 0 : CommandLine::kUnsavedProgress;
}

}  // namespace

}  // namespace zd
