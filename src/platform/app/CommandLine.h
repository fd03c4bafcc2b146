#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zd {

// The command line contract:
//   zdrive                         play in a window
//   zdrive --headless [--seconds S] [--fps N] [--seed K] [--script FILE] [--trace FILE]
//                     [--data-dir DIR] [--scene NAME] [--body-hashes N] [--lang CODE]
//   zdrive progress [--data-dir DIR]
//   zdrive progress set KEY int|string VALUE [--force] [--data-dir DIR]
//   zdrive replay list [--data-dir DIR]
//   zdrive replay export ID|best:LevelN|last FILE [--data-dir DIR]
//   zdrive replay link ID|best:LevelN|last [--data-dir DIR]
//   zdrive --replay FILE|LINK            watch a run in the window
//   zdrive --headless --replay FILE|LINK [--trace FILE]   re-simulate it: exit 0 reproduced, 4 differed
//   zdrive --headless ... --record FILE   also writes the run of the level played
//   zdrive --help | --version
// Options may stand before or after the positional arguments; after "--" every argument is positional.
struct CommandLine {
  // A window or headless run that ended with values the store could not save exits with this.
  static constexpr int kUnsavedProgress = 3;
  // A re-simulated run that did not reproduce every checkpoint exits with this.
  static constexpr int kReplayDiffered = 4;
  enum class Mode { Window, Headless, ProgressList, ProgressSet, ReplayList, ReplayExport, ReplayLink, Help, Version };
  Mode mode = Mode::Window;
  double seconds = 10;
  int fps = 60;
  unsigned long long seed = 1;
  bool seedGiven = false;  // a window run without --seed draws a fresh seed
  std::optional<std::string> script, trace, dataDir, scene;
  std::optional<std::string> lang;  // --lang CODE: the language of this run, a shipped one
  std::string key, type, value;
  std::optional<std::string> replay, record;  // a run to watch or re-simulate; where to write the level's run
  std::string runId, runFile;                 // replay export / link: which kept run, and the file
  bool force = false;                         // progress set: a key the game does not keep, or another type
  // Headless: every this many physics steps, a body_hashes trace event (0: none).
  int bodyHashes = 0;
  // Window extras: a screenshot of the frame at game time `at`, then exit.
  std::optional<std::string> screenshot;
  double at = 0;
  int width = 1280, height = 720;
  bool fullscreen = false;

  // Throws std::invalid_argument with a one-line message for bad arguments.
  static CommandLine parse(const std::vector<std::string>& args);
  // What --help prints.
  static const char* usage();
};

}  // namespace zd
