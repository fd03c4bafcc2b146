#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/app/WatchSession.h"
#include "platform/app/WindowInput.h"
#include "platform/render/DrawInterpolation.h"
#include "platform/render/PortraitCache.h"
#include "platform/render/RenderScaleController.h"
#include "platform/render/SceneRenderer.h"
#include "platform/replay/RunArchive.h"
#include "platform/time/FrameStepGrid.h"
#include "platform/ui/PointerRouter.h"

namespace zd {

class AudioDevice;
class Engine;
class Renderer;
class RunArchive;
class Window;

// Everything a windowed run holds, on the desktop and in a browser alike: the window and its
// renderer, the speakers, the engine with its store, and the work that feeds the engine the
// window's input and size and draws each frame. The caller owns the loop.
class WindowSession {
 public:
  static constexpr double kScreenshotStep = 1.0 / 60;  // screenshots step like a headless run at 60 fps
  // The stored "Quality": "Sharp" draws the 3D view at full resolution, "Fast" at this scale,
  // anything else (auto) at the scale that keeps frames inside a display refresh.
  static constexpr float kFastSceneScale = 0.6f;

  // Null, with the one-line error, when the content, the script, the window or the trace fails.
  static std::unique_ptr<WindowSession> open(const CommandLine& cl, std::string& error);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // One frame of `seconds`; true when it drew (not while minimised, nor for a screenshot's
  // frames before the last).
  bool frame(double seconds);
  void drawNextFrame(bool draw) { drawThisFrame_ = draw; }
  // A page can stretch a smaller drawing buffer itself, UI and all: there the chosen scale goes
  // to the buffer (drawingScale) rather than to the 3D view alone, which on a software
  // rasteriser saves little, since the stretch and the UI cost what the smaller view saves.
  void scaleWholeBuffer(bool whole) { wholeBuffer_ = whole; }
  float drawingScale() const { return drawingScale_; }

  Engine& engine() { return *engine_; }
  Window& window() { return *window_; }
  Renderer& renderer() { return *renderer_; }
  const PortraitCache& portraitCache() const { return *portraits_; }
  WindowInput& input() { return *input_; }
  glm::ivec2 screen() const { return screen_; }
  // A run being watched (the result screens' Replay, --replay, a page's #run=): the game's own
  // engine stands still meanwhile, and the window's input goes to the watch's controls.
  WatchSession* watch() { return watch_.get(); }
  const RunPlayer* player() const { return watch_ ? watch_->player() : nullptr; }
  // The player looked away (a window's focus, a page hidden): the game pauses, or the watch does.
  void lookAway(Engine::Away reason, bool away);

 private:
  WindowSession() = default;
  void followWindowSize();
  void chooseSceneScale(double seconds);
  void draw(Engine& e);
  void openWatch(Run run, WatchSession::From from, bool exact);
  void closeWatch();
  void watchFrame();
  double scriptTime() const;

  bool screenshot_ = false;
  std::optional<InputScript> script_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<PortraitCache> portraits_;  // draws with the renderer, so it goes first
  std::unique_ptr<AudioDevice> speakers_;
  // Watching: where the window's keys and sticks go, so they never reach the re-simulated run.
  InputState spareInput_;
  std::unique_ptr<Engine> engine_;  // after the speakers its sources use, so it goes first
  std::unique_ptr<WindowInput> input_;
  // Kept runs (a played level's last and best).
  std::unique_ptr<RunArchive> archive_;
  std::unique_ptr<WatchSession> watch_;                             // after the engine it stands on, so it goes first
  std::optional<std::pair<WatchSession::Ending, Run>> afterWatch_;  // a race asked for on the boot scene
  SceneRenderer sceneRenderer_;
  DrawInterpolation interpolation_;
  RenderScaleController sceneScale_;
  FrameStepGrid steps_;
  bool wholeBuffer_ = false;
  float drawingScale_ = 1;
  glm::ivec2 screen_{0, 0};
  bool drawThisFrame_ = true;
  bool drew_ = false;
  double watchedSeconds_ = 0;
};

}  // namespace zd
