#include "platform/app/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <random>

#include "platform/app/Engine.h"
#include "platform/app/WindowHooks.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDeviceFactory.h"
#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/os/ContentPaths.h"
#include "platform/os/Vibration.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/replay/ContentIdentity.h"
#include "platform/replay/RunArchive.h"
#include "platform/replay/RunFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSync.h"

namespace zd {

namespace {

// The system's languages, most preferred first ("de-AT"); a browser's navigator.languages.
std::vector<std::string> systemLanguages() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  for (SDL_Locale* l = locales; l && l->language; ++l)
    out.push_back(l->country ? std::string(l->language) + "-" + l->country : std::string(l->language));
  SDL_free(locales);
  return out;
}

unsigned long long seedFor(const CommandLine& cl) {
  if (cl.seedGiven || cl.screenshot) return cl.seed;  // screenshots repeat exactly
  return std::random_device{}();
}

}  // namespace

std::unique_ptr<WindowSession> WindowSession::open(const CommandLine& cl, std::string& error) {
  std::unique_ptr<WindowSession> s(new WindowSession());
  s->screenshot_ = cl.screenshot.has_value();
  s->drawThisFrame_ = !s->screenshot_;

  // The same checks as a headless run, before a window opens: a bad scene or script is an error
  // naming the file.
  std::filesystem::path content = ContentPaths::contentDir();
  std::string firstScene = cl.scene.value_or(ContentPaths::kBootScene);
  try {
    SceneCatalogue catalogue(content / "scenes");
    if (!catalogue.contains(firstScene))
      throw ContentError("no scene named " + DiagnosticText::quoted(firstScene) + " in " + catalogue.dir().string());
    for (auto& name : catalogue.names()) SceneLoader::readFile(*catalogue.fileOf(name));
    if (cl.script) s->script_ = InputScript::load(*cl.script);
    if (cl.replay) {
      RunCodec::Decoded d = RunFile::loadFileOrLink(*cl.replay);
      if (!d.run) throw ContentError(d.error);
      if (!catalogue.contains(d.run->level))
        throw ContentError("the run is of a level this game has not: \"" + d.run->level + "\"");
      if (ContentIdentity::ofLevel(content, d.run->level) != d.run->contentId)
        throw ContentError("the run was recorded with other content for " + d.run->level + "; it cannot be re-simulated");
      s->watched_ = std::move(d.run);
    }
  } catch (const ContentError& e) {
    error = e.what();
    return nullptr;
  }

  WindowOptions windowOptions;
  windowOptions.width = cl.width;
  windowOptions.height = cl.height;
  // A watched run lays its UI out on the screen it was played on: the window opens at that size.
  if (s->watched_)
    for (auto& e : s->watched_->events)
      if (e.input.kind == InputEvent::Kind::ScreenSize && e.frame == 0) {
        windowOptions.width = std::clamp(e.input.a, 64, 8192);
        windowOptions.height = std::clamp(e.input.b, 64, 8192);
      }
  windowOptions.hidden = s->screenshot_;
  windowOptions.vsync = !s->screenshot_;
  // A screenshot need not keep pace, so it shows the full look even on a software rasteriser.
  windowOptions.msaaOnSoftware = s->screenshot_;
  RendererOptions renderOptions;
  renderOptions.lighterOnSoftware = !s->screenshot_;
  s->window_ = Window::open(windowOptions, error);
  if (!s->window_) return nullptr;
  s->renderer_ = Renderer::create(renderOptions, error);
  if (!s->renderer_) return nullptr;
  s->portraits_ =
      std::make_unique<PortraitCache>([r = s->renderer_.get()](const PortraitRequest& p) { return r->drawPortrait(p); },
                                      [r = s->renderer_.get()](TextureId t) { r->deleteTexture(t); });
  s->sceneRenderer_.setPortraitMaker([c = s->portraits_.get()](const PortraitRequest& p) { return c->get(p); });

  // Screenshots are silent; a window plays through the speakers, or on silently without them.
  if (!s->screenshot_) {
    s->speakers_ = AudioDeviceFactory::openSpeakers();
    s->speakers_->setListenerVolume(Audio::listenerVolume());
    Audio::useDevice(s->speakers_.get());
  }

  EngineConfig config;
  config.contentDir = content;
  config.headless = false;
  config.language = cl.lang.value_or("");
  if (!s->screenshot_) config.systemLanguages = systemLanguages();  // screenshots repeat exactly: English
  if (s->watched_) {
    config.seed = s->watched_->seed;  // the store stays in memory: watching writes nothing
    s->spareWorld_ = std::make_unique<World>();
    s->sparePointers_ = std::make_unique<PointerRouter>(*s->spareWorld_);
  } else {
    const std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::make();
    config.store = ProgressStore::open(dataDir);
    config.seed = seedFor(cl);
  }
  s->engine_ = std::make_unique<Engine>(std::move(config));
  Engine& engine = *s->engine_;
  // A screenshot reads the kept runs (their ghosts show) but keeps none of its own.
  if (!s->watched_) s->archive_ = std::make_unique<RunArchive>(engine.store());
  engine.archive = s->archive_.get();
  if (s->archive_ && !s->screenshot_) engine.runs.onFinished([a = s->archive_.get()](const Run& run) { a->keep(run); });
  if (s->screenshot_) engine.fps = 1 / kScreenshotStep;
  if (cl.trace && !engine.trace.open(*cl.trace)) {
    error = *cl.trace + ": cannot be written";
    return nullptr;
  }

  if (s->watched_) {
    // The window's own input goes nowhere: the run's recorded input plays instead.
    s->input_ = std::make_unique<WindowInput>(s->spareInput_, *s->sparePointers_);
  } else {
    s->input_ = std::make_unique<WindowInput>(engine.input, engine.pointers);
  }
  // A screenshot's hidden window is never looked at, nor played with.
  if (!s->screenshot_) WindowHooks::attach(*s->input_, engine, *s->window_, s->speakers_, cl.fullscreen);
  if (s->watched_) s->input_->hooks.away = nullptr, s->input_->hooks.padRemoved = nullptr;
  if (!s->screenshot_)
    Vibration::setDevice([input = s->input_.get()](int milliseconds) {
      input->rumble(milliseconds);
      Vibration::phonePulse(milliseconds);
    });
  s->followWindowSize();
  // A software rasteriser starts near a 1280 x 720 view rather than stepping down from a phone's.
  if (s->renderer_->softwareRasterizer()) s->sceneScale_.startWithin(double(s->screen_.x) * s->screen_.y, 1280.0 * 720);
  WindowSession* self = s.get();
  engine.addWork(Engine::Phase::Input, [self] {
    self->input_->pump();
    self->followWindowSize();
    if (self->script_) {
      Engine& e = *self->engine_;
      double t = self->screenshot_ ? double(e.clock.frame()) * kScreenshotStep : e.clock.unscaledTime();
      self->script_->feed(e, t);
    }
  });
  s->sceneRenderer_.setInterpolation(&s->interpolation_);
  engine.addWork(Engine::Phase::Render, [self] {
    // A screenshot's window is never shown, so it draws even while "minimised".
    if (!self->drawThisFrame_ || (!self->screenshot_ && self->input_->minimised())) return;
    Engine& e = *self->engine_;
    const GameObject* focus = e.focus.shown() ? e.focus.focused() : nullptr;  // touch players see none
    if (PhysicsModule* physics = e.module<PhysicsModule>()) physics->interpolate(self->interpolation_, e.clock.stepFraction());
    self->renderer_->render(self->sceneRenderer_.build(e.world, e.pointers, self->screen_, focus), self->screen_);
    self->portraits_->endFrame();
    self->drew_ = true;
  });
  if (s->watched_) {
    s->player_ = std::make_unique<RunPlayer>(*s->watched_);
    s->player_->prepare(engine);
    s->player_->start(engine);
    return s;
  }
  engine.start(firstScene);
  return s;
}

WindowSession::~WindowSession() {
  Vibration::setDevice(nullptr);
  engine_.reset();  // its last store write and its sources, while the speakers are still open
  Audio::useDevice(nullptr);
}

bool WindowSession::frame(double seconds) {
  drew_ = false;
  chooseSceneScale(seconds);
  if (player_)
    player_->step(*engine_);  // at the run's own time steps, whatever the window's
  else
    engine_->runFrame(screenshot_ ? seconds : steps_.step(seconds));  // a screenshot's steps are fixed already
  return drew_;
}

void WindowSession::chooseSceneScale(double seconds) {
  if (screenshot_) return;  // the full look
  const std::string quality = Store::getString("Quality");
  float scale = 1;
  if (quality == "Fast") {
    scale = kFastSceneScale;
  } else if (quality != "Sharp") {
    sceneScale_.addFrame(seconds);
    scale = sceneScale_.scale();
  }
  drawingScale_ = wholeBuffer_ ? scale : 1;
  renderer_->setSceneScale(wholeBuffer_ ? 1 : scale);
}

void WindowSession::followWindowSize() {
  glm::ivec2 windowSize;
  SDL_GetWindowSize(window_->sdlWindow(), &windowSize.x, &windowSize.y);
  glm::ivec2 pixels = window_->drawableSize();
  if (pixels.x <= 0 || pixels.y <= 0) return;  // minimised
  input_->setScreen(windowSize, pixels);
  if (pixels != screen_ && !player_) engine_->setScreenSize(pixels.x, pixels.y);  // a watched run keeps its own
  screen_ = pixels;
}

}  // namespace zd
