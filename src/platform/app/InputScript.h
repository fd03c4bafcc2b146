#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace zd {

class Engine;

// A headless input script: one action a line, `at T ACTION ARGS…`, run at the first frame
// whose headless clock t ≥ T, in file order. `#` starts a comment.
class InputScript {
 public:
  struct Action {
    double at = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
  };

  // Throws ContentError "FILE:LINE: …" for a line that is not a valid action.
  static InputScript parse(const std::string& text, const std::string& fileName);
  // Also refuses a directory and a file longer than any script (an endless device, say).
  static InputScript load(const std::filesystem::path& file);
  static constexpr size_t kMaxFileBytes = 4 << 20;

  // Feeds the actions due at headless time t into the engine's input for this frame.
  void feed(Engine& engine, double t);
  bool finished() const { return next_ >= actions_.size() && pendingUps_.empty(); }
  const std::vector<Action>& actions() const { return actions_; }

  // More verbs join here as facilities arrive: verb, argument count, and what it does.
  struct Verb {
    std::string name;
    int minArgs, maxArgs;
    void (*run)(Engine&, const Action&, InputScript&);
    bool (*check)(const Action&, std::string& error);
    // Once, before the first frame, for a script that uses the verb at all (a device it needs).
    void (*prepare)(Engine&) = nullptr;
  };
  static bool registerVerb(Verb v);
  // A finger down, moved or up ("down", "move", "up") at a screen point, reaching the UI too.
  static void touch(Engine& engine, int fingerId, const std::string& phase, Vec2 position);
  // A finger's ID as script lines write it: a whole number from 0 to INT_MAX.
  static bool isFingerId(const std::string& text);
  static int fingerId(const std::string& text);  // of a text isFingerId accepted

  // A release queued for the next frame (the up half of `tap` and `key`).
  void queueNextFrame(void (*run)(Engine&, const std::string&), std::string arg);

 private:
  std::vector<Action> actions_;
  size_t next_ = 0;
  struct Deferred {
    void (*run)(Engine&, const std::string&);
    std::string arg;
  };
  std::vector<Deferred> pendingUps_, queued_;
  bool prepared_ = false;
};

}  // namespace zd
