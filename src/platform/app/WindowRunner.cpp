#include "platform/app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/app/ContentPaths.h"
#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/app/WindowHooks.h"
#include "platform/app/WindowInput.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDeviceFactory.h"
#include "platform/core/ContentError.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/ProgressStore.h"

namespace zd {

namespace {

constexpr double kScreenshotStep = 1.0 / 60;  // screenshots step like a headless run at 60 fps
constexpr double kLongestFrame = 0.1;         // a stall (window drag, breakpoint) counts as this much
constexpr double kShortestFrame = 1.0 / 240;  // without vsync, do not spin faster than this

int fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "zdrive: %s\n", message.c_str());
  return 2;
}

struct RunSetup {
  std::filesystem::path content;
  std::string firstScene;
  std::optional<InputScript> script;
};

// The same checks as a headless run, before a window opens: a bad scene or script is an error
// naming the file.
RunSetup prepare(const CommandLine& cl) {
  RunSetup s;
  s.content = ContentPaths::contentDir();
  SceneCatalogue catalogue(s.content / "scenes");
  s.firstScene = cl.scene.value_or(ContentPaths::kBootScene);
  if (!catalogue.contains(s.firstScene))
    throw ContentError("no scene named \"" + s.firstScene + "\" in " + catalogue.dir().string());
  for (auto& name : catalogue.names()) SceneLoader::readFile(*catalogue.fileOf(name));
  if (cl.script) s.script = InputScript::load(*cl.script);
  return s;
}

unsigned long long seedFor(const CommandLine& cl) {
  if (cl.seedGiven || cl.screenshot) return cl.seed;  // screenshots repeat exactly
  return std::random_device{}();
}

int runWindow(const CommandLine& cl);

}  // namespace

int WindowRunner::run(const CommandLine& cl) {
  int code = runWindow(cl);
  SDL_Quit();  // last, once the window, the speakers and the engine are gone; also lets go of D-Bus
  return code;
}

namespace {

int runWindow(const CommandLine& cl) {
  RunSetup setup;
  try {
    setup = prepare(cl);
  } catch (const ContentError& e) {
    return fail(e.what());
  }
  const bool screenshot = cl.screenshot.has_value();

  WindowOptions windowOptions;
  windowOptions.width = cl.width;
  windowOptions.height = cl.height;
  windowOptions.hidden = screenshot;
  windowOptions.vsync = !screenshot;
  // A screenshot need not keep pace, so it shows the full look even on a software rasteriser.
  windowOptions.msaaOnSoftware = screenshot;
  RendererOptions renderOptions;
  renderOptions.lighterOnSoftware = !screenshot;
  std::string error;
  std::unique_ptr<Window> window = Window::open(windowOptions, error);
  if (!window) return fail(error);
  std::unique_ptr<Renderer> renderer = Renderer::create(renderOptions, error);
  if (!renderer) return fail(error);

  // Screenshots are silent; a window plays through the speakers, or on silently without them.
  std::unique_ptr<AudioDevice> speakers;
  if (!screenshot) {
    speakers = AudioDeviceFactory::openSpeakers();
    speakers->setListenerVolume(Audio::listenerVolume());
    Audio::useDevice(speakers.get());
  }
  struct DetachSpeakers {
    ~DetachSpeakers() { Audio::useDevice(nullptr); }
  } detachSpeakers;

  EngineConfig config;
  config.contentDir = setup.content;
  config.store = ProgressStore::open(cl.dataDir ? std::filesystem::path(*cl.dataDir) : defaultDataDir());
  config.seed = seedFor(cl);
  config.headless = false;
  Engine engine(std::move(config));  // goes first, while the speakers its sources use are still open
  if (screenshot) engine.fps = 1 / kScreenshotStep;
  if (cl.trace && !engine.trace.open(*cl.trace)) return fail(*cl.trace + ": cannot be written");

  WindowInput input(engine.input, engine.pointers);
  // A screenshot's hidden window is never looked at, nor played with.
  if (!screenshot) WindowHooks::attach(input, engine, *window, speakers, cl.fullscreen);
  glm::ivec2 screen{0, 0};
  auto followWindowSize = [&] {
    glm::ivec2 windowSize;
    SDL_GetWindowSize(window->sdlWindow(), &windowSize.x, &windowSize.y);
    glm::ivec2 pixels = window->drawableSize();
    if (pixels.x <= 0 || pixels.y <= 0) return;  // minimised
    input.setScreen(windowSize, pixels);
    if (pixels != screen) engine.setScreenSize(pixels.x, pixels.y);
    screen = pixels;
  };
  followWindowSize();

  engine.addWork(Engine::Phase::Input, [&] {
    input.pump();
    followWindowSize();
    if (setup.script) {
      double t = screenshot ? double(engine.clock.frame()) * kScreenshotStep : engine.clock.unscaledTime();
      setup.script->feed(engine, t);
    }
  });
  SceneRenderer sceneRenderer;
  bool drawThisFrame = !screenshot, drew = false;
  engine.addWork(Engine::Phase::Render, [&] {
    if (!drawThisFrame || (!screenshot && input.minimised())) return;  // a screenshot's window is never shown
    renderer->render(sceneRenderer.build(engine.world, engine.pointers, screen), screen);
    drew = true;
  });

  engine.start(setup.firstScene);

  if (screenshot) {
    const auto lastFrame = static_cast<long long>(std::llround(cl.at / kScreenshotStep));
    for (long long f = 0; f <= lastFrame && !input.quitRequested(); ++f) {
      drawThisFrame = f == lastFrame;
      engine.runFrame(kScreenshotStep);
    }
    if (!drew) return fail("the run ended before " + std::to_string(cl.at) + " s; no screenshot");
    PixelImage image = renderer->readPixels(screen);
    if (!image.savePng(*cl.screenshot, error)) return fail(error);
    std::fflush(stdout);
    return 0;
  }

  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double frameSeconds = 1.0 / 60;
  while (!input.quitRequested()) {
    drew = false;
    engine.runFrame(frameSeconds);
    if (drew)
      window->swapBuffers();
    else
      SDL_Delay(16);  // minimised: nothing to show and no vsync to set the pace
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
  return 0;  // the engine goes now and the store with it, after its last write
}

}  // namespace

}  // namespace zd
