#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/app/RunPlayer.h"
#include "platform/app/SavedStatics.h"
#include "platform/replay/Run.h"

namespace zd {

class Engine;
class GameObject;
class WatchControls;

// Watching a run inside a running game: a second engine on a throw-away store re-simulates the
// run while the game's own engine stands still, the process-wide values both engines share
// saved beside it (SavedStatics) and set back when it goes, so the screen it was opened from
// comes back as it was and nothing reaches the player's store. Watch controls sit in a layer
// of its world that only live input reaches; the recorded input passes under them. The runner
// gives it the frames while it is open and closes it once it has an ending.
class WatchSession {
 public:
  // Screen: opened from a result screen, Back returns there. Link: a run opened from a link or
  // a file, whose end (or Back) offers to race it as a ghost.
  enum class From { Screen, Link };
  enum class Ending { None, Back, Race, Menu };
  static constexpr std::array<float, 4> kSpeeds{0.5f, 1, 2, 4};

  // `exact` false: the run cannot be re-simulated here (other content), so only the offer shows.
  WatchSession(Engine& host, Run run, From from, bool exact);
  ~WatchSession();
  WatchSession(const WatchSession&) = delete;
  WatchSession& operator=(const WatchSession&) = delete;

  // One drawn frame: `live` feeds the player's input (a script, the window) to engine(), whose
  // router lets it reach the controls alone; then the recorded frames this frame's speed asks for.
  void frame(const std::function<void(Engine&)>& live);
  Engine& engine() { return *engine_; }
  Ending ending() const { return ending_; }
  const Run& run() const { return run_; }
  bool paused() const { return paused_; }
  float speed() const { return kSpeeds[speedIndex_]; }
  bool finished() const { return !player_ || player_->finished(); }
  const RunPlayer* player() const { return player_.get(); }

  // The controls.
  void togglePause();
  void nextSpeed();
  void back();
  void race() { close(Ending::Race); }
  void menu() { close(Ending::Menu); }

  // After the session went, on the game's engine: a race loads the run's level with its track as
  // the ghost (the game says how, through setRacer); Menu and Back leave the game where it stands.
  // False while the game is still on its boot scene, which goes on to the menu by itself: the
  // runner asks again after its next frames.
  static bool carryOut(Ending ending, Engine& host, const Run& run);
  static bool setRacer(std::function<void(Engine& host, const Run& run)> racer);

 private:
  void close(Ending ending);
  void showOffer();
  void traceEnd();

  Engine& host_;
  Run run_;
  From from_;
  bool exact_;
  SavedStatics::Guard saved_;  // before the engine, set back after it went
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<RunPlayer> player_;
  WatchControls* controls_ = nullptr;
  Ending ending_ = Ending::None;
  bool paused_ = false, endTraced_ = false, offered_ = false;
  size_t speedIndex_ = 1;
  unsigned long long drawn_ = 0;  // drawn frames, for the half speed
};

}  // namespace zd
