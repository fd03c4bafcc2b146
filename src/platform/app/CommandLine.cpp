#include "platform/app/CommandLine.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/core/NumberText.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoredKeys.h"

namespace zd {

namespace {

std::string limit(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec, ecA, ecB;
  if (std::filesystem::equivalent(a, b, ec)) return true;  // links, and other spellings of a file that exists
  auto canonicalA = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ecA), ecA);
  auto canonicalB = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ecB), ecB);
  return !ecA && !ecB && canonicalA == canonicalB;
}

// Opening an output file empties it: were it the store's own, the player's progress would go.
void refuseStoreFile(const std::string& option, const std::optional<std::string>& output, const std::filesystem::path& dataDir) {
  if (!output) return;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::path file = dataDir / ProgressStore::kFileName;
    file += suffix;
    if (sameFile(*output, file))
      throw std::invalid_argument(option + " " + *output + " is the progress store's own file " + file.string() +
                                  "; name another file");
  }
}

double number(const std::string& opt, const std::string& v, double min, double max) {
  auto d = NumberText::real(v, min, max);
  if (!d) throw std::invalid_argument(opt + " needs a number from " + limit(min) + " to " + limit(max) + ", not \"" + v + "\"");
  return *d;
}

long long whole(const std::string& opt, const std::string& v, long long min, long long max) {
  auto n = NumberText::whole(v, min, max);
  if (!n)
    throw std::invalid_argument(opt + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                                ", not \"" + v + "\"");
  return *n;
}

// The listing is KEY<TAB>TYPE<TAB>VALUE lines: these characters in a key or value would forge one.
bool breaksListing(const std::string& s) { return s.find_first_of(std::string("\t\n\r\0", 4)) != std::string::npos; }

std::string knownKeys() {
  std::string list;
  for (auto& [key, type] : StoredKeys::all()) list += (list.empty() ? "" : ", ") + key;
  return list;
}

void checkProgressSet(const CommandLine& cl) {
  if (cl.key.empty()) throw std::invalid_argument("progress set needs a KEY");
  if (cl.type != "int" && cl.type != "string") throw std::invalid_argument("progress set TYPE must be int or string");
  if (breaksListing(cl.key) || breaksListing(cl.value))
    throw std::invalid_argument("progress set: a key or value may not hold a tab, line break or NUL");
  if (cl.type == "int" && !NumberText::whole(cl.value, INT32_MIN, INT32_MAX))
    throw std::invalid_argument("\"" + cl.value + "\" is not a 32-bit integer");
  if (cl.force) return;
  auto type = StoredKeys::typeOf(cl.key);
  if (!type)
    throw std::invalid_argument("the game keeps no key \"" + cl.key + "\" (it keeps " + knownKeys() +
                                "; --force writes it anyway)");
  if (cl.type != StoredKeys::name(*type))
    throw std::invalid_argument("\"" + cl.key + "\" holds " + (*type == StoredKeys::Type::Int ? "an int" : "a string") +
                                ", not " + (cl.type == "int" ? "an int" : "a string") + " (--force writes it anyway)");
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  // Asked for anywhere among the options, help and the version are all the run does.
  CommandLine cl;
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h" || a == "--version") {
      cl.mode = a == "--version" ? Mode::Version : Mode::Help;
      return cl;
    }
  }
  std::vector<std::string> positional;
  bool headless = false;
  auto value = [&](size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
  };
  bool onlyWords = false;  // after "--"
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // `progress set KEY TYPE VALUE` takes its three words as they are: "-5" is a value.
    bool setWordDue = positional.size() >= 2 && positional.size() < 5 && positional[0] == "progress" && positional[1] == "set";
    if (onlyWords) {
      positional.push_back(a);
    } else if (a == "--") {
      onlyWords = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--force") {
      cl.force = true;
    } else if (a == "--seconds") {
      cl.seconds = number(a, value(i), 0, 86400);
    } else if (a == "--fps") {
      cl.fps = int(whole(a, value(i), 1, 1000));
    } else if (a == "--seed") {
      cl.seed = static_cast<unsigned long long>(whole(a, value(i), 0, 4294967295LL));
      cl.seedGiven = true;
    } else if (a == "--body-hashes") {
      cl.bodyHashes = int(whole(a, value(i), 1, 1000000));
    } else if (a == "--script") {
      cl.script = value(i);
    } else if (a == "--trace") {
      cl.trace = value(i);
    } else if (a == "--data-dir") {
      cl.dataDir = value(i);
      if (cl.dataDir->empty()) throw std::invalid_argument("--data-dir needs a directory, not an empty name");
    } else if (a == "--scene") {
      cl.scene = value(i);
    } else if (a == "--replay") {
      if (cl.replay) throw std::invalid_argument("--replay given twice");
      cl.replay = value(i);
    } else if (a == "--record") {
      cl.record = value(i);
    } else if (a == "--screenshot") {
      cl.screenshot = value(i);
    } else if (a == "--at") {
      cl.at = number(a, value(i), 0, 86400);
    } else if (a == "--fullscreen") {
      cl.fullscreen = true;
    } else if (a == "--size") {
      const std::string& s = value(i);
      auto x = s.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size needs WxH, not \"" + s + "\"");
      cl.width = int(whole("--size", s.substr(0, x), 64, 8192));
      cl.height = int(whole("--size", s.substr(x + 1), 64, 8192));
    } else if (a.size() > 1 && a[0] == '-' && !setWordDue) {
      throw std::invalid_argument("unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (!positional.empty() && positional[0] == "replay") {
    if (headless)
      throw std::invalid_argument("replay " + (positional.size() > 1 ? positional[1] : std::string()) +
                                  " does not run the game; drop --headless");
    if (cl.replay || cl.record)
      throw std::invalid_argument("--replay and --record are for a run of the game, not replay commands");
    const std::string verb = positional.size() > 1 ? positional[1] : "";
    if (verb == "list" && positional.size() == 2) {
      cl.mode = Mode::ReplayList;
    } else if (verb == "export" && positional.size() == 4) {
      cl.mode = Mode::ReplayExport;
      cl.runId = positional[2];
      cl.runFile = positional[3];
      const std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::locate();
      refuseStoreFile("replay export", cl.runFile, dataDir);
    } else if (verb == "link" && positional.size() == 3) {
      cl.mode = Mode::ReplayLink;
      cl.runId = positional[2];
    } else {
      throw std::invalid_argument(
          "usage: zdrive replay list | export ID|best:LevelN|last FILE | link ID|best:LevelN|last [--data-dir DIR]");
    }
    if (cl.force) throw std::invalid_argument("--force is only for progress set");
    return cl;
  }
  if (!positional.empty()) {
    if (positional[0] != "progress") throw std::invalid_argument("unknown command \"" + positional[0] + "\"");
    if (headless) throw std::invalid_argument("progress does not run the game; drop --headless");
    if (positional.size() == 1) {
      cl.mode = Mode::ProgressList;
    } else if (positional[1] == "set" && positional.size() == 5) {
      cl.mode = Mode::ProgressSet;
      cl.key = positional[2];
      cl.type = positional[3];
      cl.value = positional[4];
      checkProgressSet(cl);
    } else {
      throw std::invalid_argument("usage: zdrive progress [set KEY int|string VALUE [--force]] [--data-dir DIR]");
    }
    if (cl.force && cl.mode != Mode::ProgressSet) throw std::invalid_argument("--force is only for progress set");
    if (cl.replay || cl.record) throw std::invalid_argument("--replay and --record are for a run of the game, not progress");
    return cl;
  }
  if (cl.force) throw std::invalid_argument("--force is only for progress set");
  cl.mode = headless ? Mode::Headless : Mode::Window;
  if (headless && cl.fullscreen) throw std::invalid_argument("--fullscreen needs a window; drop --headless");
  if (headless && cl.screenshot) throw std::invalid_argument("--screenshot renders in a window; drop --headless");
  if (!headless && cl.bodyHashes) throw std::invalid_argument("--body-hashes traces a headless run; add --headless");
  const std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::locate();
  refuseStoreFile("--trace", cl.trace, dataDir);
  refuseStoreFile("--screenshot", cl.screenshot, dataDir);
  refuseStoreFile("--record", cl.record, dataDir);
  if (cl.replay && (cl.script || cl.scene || cl.record || cl.screenshot))
    throw std::invalid_argument(
        "--replay plays the run's own level and input; drop --script, --scene, --record and --screenshot");
  if (cl.record && !headless) throw std::invalid_argument("--record is for a headless run; add --headless");
  return cl;
}

const char* CommandLine::usage() {
  return "usage:\n"
         "  zdrive [--size WxH] [--fullscreen] [--scene NAME] [--data-dir DIR] [--script FILE] [--trace FILE] [--seed K]\n"
         "  zdrive --screenshot FILE --at T [--size WxH] [--scene NAME] [--data-dir DIR] [--script FILE]\n"
         "  zdrive --headless [--seconds S] [--fps N] [--seed K] [--script FILE] [--trace FILE] [--data-dir DIR] [--scene NAME]\n"
         "                    [--body-hashes N]\n"
         "  zdrive progress [--data-dir DIR]\n"
         "  zdrive progress set KEY int|string VALUE [--data-dir DIR]\n"
         "  zdrive replay list [--data-dir DIR]\n"
         "  zdrive replay export ID|best:LevelN|last FILE [--data-dir DIR]\n"
         "  zdrive replay link ID|best:LevelN|last [--data-dir DIR]\n"
         "  zdrive --replay FILE|LINK                      watch a run\n"
         "  zdrive --headless --replay FILE|LINK [--trace FILE]   exit 0 when it reproduced, 4 when not\n"
         "  zdrive --headless ... --record FILE           also write the run of the level played\n"
         "  zdrive --help | --version\n"
         "\n"
         "Plays in a window unless --headless. Content: ../share/zdrive beside the program, else\n"
         "$ZDRIVE_CONTENT, else the source tree it was built from.\n"
         "Saves: $XDG_DATA_HOME/zdrive (or ~/.local/share/zdrive), or --data-dir DIR.\n";
}

}  // namespace zd
