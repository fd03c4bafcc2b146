#include "platform/app/Engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/app/ModuleTable.h"
#include "platform/audio/Audio.h"
#include "platform/core/Boundary.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/os/ContentPaths.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/Store.h"
#include "platform/text/Language.h"
#include "platform/text/Strings.h"

namespace zd {

namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(EngineConfig config)
    : scenes(world, SceneCatalogue(config.contentDir / "scenes")),
      config_(std::move(config)),
      store_(config_.store ? std::move(config_.store) : ProgressStore::inMemory()) {
  previous_ = g_current;
  makeCurrent();
  Random::seed(config_.seed);
  useLanguage();

  Log::setSink([this](std::string_view line) {
    if (quiet_) return;
    Log::print(line);
    if (trace.enabled()) trace.emit("log", {{"text", std::string(line)}});
  });
  Boundary::setReporter(
      [this](const Component* c, const std::string& hook, const std::string& what) { reportMissing(c, hook, what); });
  store_->setObserver([this](const std::string& key, const StoredValue& v) {
    if (!trace.enabled()) return;  // a strike writes the total: no fields made for nobody
    nlohmann::ordered_json f{{"key", key}};
    if (auto* i = std::get_if<int32_t>(&v))
      f["value"] = *i;
    else
      f["value"] = std::get<std::string>(v);
    trace.emit("store_set", std::move(f));
  });
  world.onSetActive = [this](GameObject& o, bool active) {
    if (trace.enabled()) trace.emit("active", {{"object", o.path()}, {"value", active}});
  };
  clock.onTimeScaleChanged([this](float s) { trace.emit("time_scale", {{"value", s}}); });
  scenes.onLoaded([this](const std::string& name) {
    trace.emit("scene_loaded", {{"scene", name}});
    runs.sceneLoaded(name);
  });
  input.setTap(&runs);
  pointers.setTap(&runs);
  scenes.onRefused([](const std::string& name) {
    Diagnostics::error("no scene named " + DiagnosticText::quoted(name) + " in the catalogue");
  });
  addWork(Phase::EndOfFrame, [this] {
    store_->retryPending();
    store_->refreshFromFile();
  });

  buildModules(moduleTable());
}

Engine::~Engine() {
  runs.end(Run::Outcome::Quit);
  // Objects go first, while the modules they reach are still there.
  world.destroyAll();
  dropModules();
  Log::setSink(nullptr);
  Boundary::setReporter(nullptr);
  Store::use(nullptr);
  if (g_current == this) g_current = previous_;
}

void Engine::makeCurrent() {
  g_current = this;
  world.makeCurrent();
  scheduler.makeCurrent();
  Services::makeCurrent();
  Time::use(&clock);
  Input::use(&input);
  Scenes::use(&scenes);
  Store::use(store_.get());
}

Engine& Engine::current() { return *g_current; }
Engine* Engine::currentOrNull() { return g_current; }

void Engine::setScreenSize(int w, int h) {
  runs.heard({InputEvent::Kind::ScreenSize, false, w, h});
  input.setScreenSize(w, h);
  pointers.setScreenSize(w, h);
}

void Engine::start(const std::string& sceneName) {
  trace.setFrame(0, 0);
  scenes.loadNow(sceneName);
}

// Throws ContentError when the chosen language's table is malformed. A content folder without
// tables (a test's small fixture) keeps the game's English.
void Engine::useLanguage() {
  std::string code = config_.language;
  if (code.empty()) {
    const std::string stored = store_->getString("Language");
    code = Language::isKnown(stored) ? stored : Language::choose(config_.systemLanguages);
  }
  const bool ownTables = std::filesystem::is_directory(config_.contentDir / "strings");
  Strings::use(ownTables ? config_.contentDir : ContentPaths::contentDir(), code);
}

void Engine::reportMissing(const Component* c, const std::string& hook, const std::string& what) {
  std::string cls = c ? c->className() : "?";
  if (!reported_.insert({c, hook}).second) return;  // once per component and hook
  Diagnostics::error("missing reference in " + cls + "." + hook + ": " + what);
  trace.emit("missing_reference", {{"component", cls}, {"hook", hook}});
}

void Engine::runPhase(Phase p) {
  auto& list = work_[static_cast<int>(p)];
  for (size_t i = 0; i < list.size(); ++i) list[i]();
}

// Runs one hook of the listed components in list order; components added by a hook wait for
// the next frame. The walk touches only the list and each component's own slot.
template <class F>
void Engine::runList(std::vector<Component*>& list, const char* hook, F&& call) {
  constexpr size_t kAhead = 8;  // fetch ahead of the walk: a class's components sit side by side
  for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
    if (i + kAhead < list.size()) __builtin_prefetch(list[i + kAhead]);
    Component* c = list[i];
    if (c->started_ && c->live_) Boundary::run(c, hook, [&] { call(*c); });
  }
}

void Engine::runStarts() {
  for (int pass = 0; pass < 8 && !world.pendingStart.empty(); ++pass) {
    std::vector<Component*> ready;
    std::erase_if(world.pendingStart, [&](Component* c) {
      if (c->started_) return true;
      if (!c->isActiveAndEnabled()) return false;
      ready.push_back(c);
      return true;
    });
    if (ready.empty()) break;
    for (Component* c : ready) {
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      Boundary::run(c, "start", [&] { c->start(); });
    }
  }
}

// The frame, in the one order the game relies on.
void Engine::runFrame(double unscaledSeconds) {
  runs.beginFrame(unscaledSeconds);
  clock.beginFrame(unscaledSeconds);
  world.setGameTime(clock.time());
  scheduler.setTime(clock.time());
  trace.setFrame(clock.frame(), fps > 0 ? double(clock.frame()) / fps : clock.unscaledTime());

  // 1. Input: the backend feeds this frame's events, pointers reach the UI; then the focus
  // follows this frame's keys and pad.
  input.beginFrame();
  runPhase(Phase::Input);
  focus.update(input);

  // 2. Physics steps: physics-step hooks, one simulation step, then its contact events.
  for (int steps = clock.takePhysicsSteps(maxPhysicsStepsPerFrame); steps > 0; --steps) {
    runList(world.fixedUpdateList, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
    runPhase(Phase::PhysicsStep);
  }

  // 3. First-frame hooks of newly active components.
  runStarts();

  // 4. Each-frame hooks.
  runList(world.updateList, "update", [](Component& c) { c.update(); });

  // 5. Due scheduled calls and routine resumptions.
  scheduler.runDue();

  // 6. Tweens and animations.
  runPhase(Phase::Animate);

  // 7. After-frame hooks.
  runList(world.lateUpdateList, "lateUpdate", [](Component& c) { c.lateUpdate(); });

  // 8. Render.
  runPhase(Phase::Render);

  // 9. End of frame: pending destroys, then a pending scene load.
  world.flushDestroyed(clock.time());
  world.dropUnused();
  scenes.applyPendingLoad();
  runPhase(Phase::EndOfFrame);
  runs.endFrame();
}

void Engine::releaseInput() {
  input.releaseAll();
  pointers.releaseAll();
}

void Engine::setAway(Away reason, bool away) {
  runs.heard({InputEvent::Kind::Away, false, int(reason), away});
  RunRecorder::Mute inside(runs);
  if (away) releaseInput();
  const bool wasAway = away_ != 0;
  away_ = away ? away_ | unsigned(reason) : away_ & ~unsigned(reason);
  if (wasAway == (away_ != 0)) return;
  trace.emit("away", {{"value", away_ != 0}});
  Audio::setAway(away_ != 0);
  if (away_ == 0) return;
  askToPause();
  store_->flush();
}

void Engine::askToPause() {
  runs.heard({InputEvent::Kind::AskToPause});
  RunRecorder::Mute inside(runs);
  std::vector<std::weak_ptr<Object>> listeners;
  for (auto& o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (c->isActiveAndEnabled()) listeners.push_back(c);
  }
  for (auto& l : listeners)
    if (auto c = std::static_pointer_cast<Component>(l.lock()); c && c->isActiveAndEnabled())
      Boundary::run(c.get(), "onLookAway", [&] { c->onLookAway(); });
}

bool Engine::callMethod(const std::string& className, const std::string& method) {
  runs.heardCall(className + "." + method);
  RunRecorder::Mute inside(runs);
  for (auto& o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (!c->isActiveAndEnabled() || c->className() != className) continue;
      const ClassInfo* info = Registry::get().find(std::type_index(typeid(*c)));
      const MethodInfo* m = info ? info->method(method) : nullptr;
      if (!m || m->takesString) return false;
      Component* target = c.get();
      Boundary::run(target, method.c_str(), [&] { m->call(*target, {}); });
      return true;
    }
  }
  return false;
}

}  // namespace zd
