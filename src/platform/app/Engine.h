#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/RunRecorder.h"
#include "platform/app/Trace.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiFocus.h"

namespace zd {

class RunArchive;

class ProgressStore;

struct EngineConfig {
  std::filesystem::path contentDir;
  std::unique_ptr<ProgressStore> store;  // in memory when empty
  uint64_t seed = 1;
  bool headless = true;
  // The language: `language` when given (--lang), else the one stored as "Language", else the
  // first of `systemLanguages` (the system's locales, most preferred first) shipped, else English.
  std::string language;
  std::vector<std::string> systemLanguages;
};

// The engine: owns the facilities and runs one frame in a fixed order. Facilities that
// live in their own folders (physics, tweens, audio, rendering) join as modules that add
// work to the phases; they see the engine only as Services.
class Engine : public Services {
 public:
  explicit Engine(EngineConfig config);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();
  // Points the facades (world, scheduler, clock, input, scenes, store) at this engine
  // again, after a nested one went (a watched run's, which was current while it lived).
  void makeCurrent();
  // The game's log lines stay unwritten (a watched run's are the player's already).
  void quietLog(bool quiet) { quiet_ = quiet; }

  // The game asks to watch a run (the result screens' Replay); the runner opens the watch
  // at the end of the frame.
  void askToWatch(const Run& run) { watchWanted_ = run; }
  std::optional<Run> takeWatchRequest() { return std::exchange(watchWanted_, std::nullopt); }

  // Loads the first scene at once (as if requested at the end of a frame before the first).
  void start(const std::string& sceneName);
  // One frame that took `unscaledSeconds`.
  void runFrame(double unscaledSeconds);
  int maxPhysicsStepsPerFrame = 5;
  double fps = 0;  // headless frame rate: the trace clock is frame ÷ fps

  bool tracing() const override { return trace.enabled(); }
  void emit(const std::string& event, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) override {
    trace.emit(event, std::move(fields));
  }

  World world;
  Scheduler scheduler;
  Clock clock;
  InputState input;
  PointerRouter pointers{world};
  UiFocus focus{pointers};
  SceneManager scenes;
  Trace trace;
  RunRecorder runs{*this};
  // The kept runs (a level's best for its ghost); none on a throw-away engine.
  RunArchive* archive = nullptr;
  ProgressStore& store() { return *store_; }
  const EngineConfig& config() const { return config_; }
  bool headless() const override { return config_.headless; }
  const std::filesystem::path& contentDir() const override { return config_.contentDir; }

  void setScreenSize(int w, int h);

  // Why the player is not looking: any of them makes the player away. The moment the player
  // turns away, every active component hears onLookAway (a level pauses) and the store writes
  // what waits; the sound is quiet until the player is back. Window events, the script's
  // focus and background verbs and the browser page's hiding all come here.
  enum class Away : unsigned { Focus = 1, Minimised = 2, Background = 4 };
  void setAway(Away reason, bool away);
  // What turning away does to the input, for every way of turning away: whatever is held
  // (keys, buttons, sticks, fingers, UI presses) is let go, so nothing stays pressed.
  void releaseInput();
  bool away() const { return away_ != 0; }
  // Only the hook: the player is here but lost their controller.
  void askToPause();
  // Runs a public parameterless method of the first active component of `className`, as a
  // button would; false when there is no such component or method.
  bool callMethod(const std::string& className, const std::string& method);
  // A component set back as it was, whose first frame is long past (a replay's carried state).
  static void markStarted(Component& c) { c.started_ = true; }

 protected:
  void queueWork(Phase phase, std::function<void()> work) override { work_[static_cast<int>(phase)].push_back(std::move(work)); }

 private:
  void runPhase(Phase p);
  void runStarts();
  template <class F>
  void runList(std::vector<Component*>& list, const char* hook, F&& call);
  void reportMissing(const Component* c, const std::string& hook, const std::string& what);
  void useLanguage();

  EngineConfig config_;
  std::unique_ptr<ProgressStore> store_;
  std::vector<std::function<void()>> work_[5];
  std::set<std::pair<const Component*, std::string>> reported_;
  Engine* previous_ = nullptr;
  unsigned away_ = 0;
  bool quiet_ = false;
  std::optional<Run> watchWanted_;
};

}  // namespace zd
