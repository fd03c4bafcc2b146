#include "platform/app/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <random>

#include "platform/ads/HouseInterstitialCard.h"
#include "platform/ads/HouseRewardedVideoCard.h"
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
#include "platform/ui/LargeText.h"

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
  std::optional<Run> watched;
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
      watched = std::move(d.run);
    }
  } catch (const ContentError& e) {
    error = e.what();
    return nullptr;
  }

  WindowOptions windowOptions;
  windowOptions.width = cl.width;
  windowOptions.height = cl.height;
  // A watched run lays its UI out on the screen it was played on: the window opens at that size.
  if (watched)
    for (auto& e : watched->events)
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
  {
    const std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::make();
    config.store = ProgressStore::open(dataDir);
    config.seed = seedFor(cl);
  }
  s->engine_ = std::make_unique<Engine>(std::move(config));
  Engine& engine = *s->engine_;
  // A screenshot reads the kept runs (their ghosts show) but keeps none of its own.
  s->archive_ = std::make_unique<RunArchive>(engine.store());
  engine.archive = s->archive_.get();
  if (s->archive_ && !s->screenshot_) engine.runs.onFinished([a = s->archive_.get()](const Run& run) { a->keep(run); });
  if (s->screenshot_) engine.fps = 1 / kScreenshotStep;
  if (cl.trace && !engine.trace.open(*cl.trace)) {
    error = *cl.trace + ": cannot be written";
    return nullptr;
  }

  s->input_ = std::make_unique<WindowInput>(engine.input, engine.pointers);
  WindowSession* self = s.get();
  // A screenshot's hidden window is never looked at, nor played with.
  if (!s->screenshot_) {
    WindowHooks::attach(*s->input_, engine, *s->window_, s->speakers_, cl.fullscreen);
    s->input_->hooks.away = [self](Engine::Away reason, bool away) { self->lookAway(reason, away); };
    s->input_->hooks.padRemoved = [self] {
      if (!self->watch_) self->engine_->askToPause();
    };
  }
  if (!s->screenshot_)
    Vibration::setDevice([input = s->input_.get()](int milliseconds) {
      input->rumble(milliseconds);
      Vibration::phonePulse(milliseconds);
    });
  s->followWindowSize();
  // A software rasteriser starts near a 1280 x 720 view rather than stepping down from a phone's.
  if (s->renderer_->softwareRasterizer()) s->sceneScale_.startWithin(double(s->screen_.x) * s->screen_.y, 1280.0 * 720);
  engine.addWork(Engine::Phase::Input, [self] {
    self->input_->pump();
    self->followWindowSize();
    if (self->script_) {
      Engine& e = *self->engine_;
      double t = self->scriptTime();
      self->script_->feed(e, t);
    }
  });
  s->sceneRenderer_.setInterpolation(&s->interpolation_);
  engine.addWork(Engine::Phase::Render, [self] { self->draw(*self->engine_); });
  engine.start(firstScene);
  if (watched) {
    // A run recorded with other content cannot be re-simulated here: only its ghost is offered.
    const bool exact = ContentIdentity::ofLevel(content, watched->level) == watched->contentId;
    s->openWatch(std::move(*watched), WatchSession::From::Link, exact);
  }
  return s;
}

void WindowSession::draw(Engine& e) {
  // A screenshot's window is never shown, so it draws even while "minimised".
  if (!drawThisFrame_ || (!screenshot_ && input_->minimised())) return;
  const GameObject* focus = e.focus.shown() ? e.focus.focused() : nullptr;  // touch players see none
  if (PhysicsModule* physics = e.module<PhysicsModule>()) physics->interpolate(interpolation_, e.clock.stepFraction());
  // The player's "Large text", read from the game's own store: a watch keeps the size it found.
  if (&e == engine_.get()) sceneRenderer_.setTextScale(LargeText::scale());
  renderer_->render(sceneRenderer_.build(e.world, e.pointers, screen_, focus), screen_);
  portraits_->endFrame();
  drew_ = true;
}

void WindowSession::openWatch(Run run, WatchSession::From from, bool exact) {
  engine_->releaseInput();  // the press that opened it ends here, not inside the watch
  watch_ = std::make_unique<WatchSession>(*engine_, std::move(run), from, exact);
  input_->retarget(spareInput_, watch_->engine().pointers);
  // A watch shows no ad: the run's own cards stand in its world, holding its clock, undrawn.
  sceneRenderer_.setUndrawn({HouseInterstitialCard::kObjectName, HouseRewardedVideoCard::kObjectName});
}

void WindowSession::closeWatch() {
  const WatchSession::Ending ending = watch_->ending();
  const Run run = watch_->run();
  watch_.reset();
  spareInput_.releaseAll();
  input_->retarget(engine_->input, engine_->pointers);
  sceneRenderer_.setUndrawn({});
  if (!WatchSession::carryOut(ending, *engine_, run)) afterWatch_.emplace(ending, run);
}

void WindowSession::watchFrame() {
  watch_->frame([this](Engine& watched) {
    input_->pump();
    followWindowSize();
    if (script_) script_->feed(watched, scriptTime());
  });
  draw(watch_->engine());
  if (watch_->ending() != WatchSession::Ending::None) closeWatch();
}

void WindowSession::lookAway(Engine::Away reason, bool away) {
  if (!watch_) return engine_->setAway(reason, away);
  if (away && !watch_->paused()) watch_->togglePause();
}

WindowSession::~WindowSession() {
  watch_.reset();
  Vibration::setDevice(nullptr);
  engine_.reset();  // its last store write and its sources, while the speakers are still open
  Audio::useDevice(nullptr);
}

double WindowSession::scriptTime() const {
  const Clock& c = engine_->clock;
  return (screenshot_ ? double(c.frame()) * kScreenshotStep : c.unscaledTime()) + watchedSeconds_;
}

bool WindowSession::frame(double seconds) {
  drew_ = false;
  chooseSceneScale(seconds);
  if (watch_) {
    watchedSeconds_ += screenshot_ ? kScreenshotStep : seconds;  // the game's clock stands still; a script's goes on
    watchFrame();                                                // at the run's own time steps, whatever the window's
    return drew_;
  }
  engine_->runFrame(screenshot_ ? seconds : steps_.step(seconds));  // a screenshot's steps are fixed already
  if (afterWatch_ && WatchSession::carryOut(afterWatch_->first, *engine_, afterWatch_->second)) afterWatch_.reset();
  if (std::optional<Run> wanted = engine_->takeWatchRequest()) openWatch(std::move(*wanted), WatchSession::From::Screen, true);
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
  if (pixels != screen_ && !watch_) engine_->setScreenSize(pixels.x, pixels.y);  // a watched run keeps its own
  screen_ = pixels;
}

}  // namespace zd
