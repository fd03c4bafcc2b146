#include "platform/app/CommandLine.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/core/DiagnosticText.h"
#include "platform/core/NumberText.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoredKeys.h"
#include "platform/text/Language.h"

namespace zd {

namespace {

// Up to 15 significant digits without trailing zeros: 86400 reads "86400", where std::to_string
// would give "86400.000000".
std::string limit(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec, ecA, ecB;
  if (std::filesystem::equivalent(a, b, ec)) return true;  // links, and other spellings of a file that exists
  // equivalent cannot match files that do not exist yet, so the paths are compared as text, made
  // absolute, with links resolved as far as the path exists. If either path fails to resolve, the
  // files count as different.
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
      throw std::invalid_argument(option + " " + DiagnosticText::path(*output) + " is the progress store's own file " +
                                  DiagnosticText::path(file.string()) + "; name another file");
  }
}

double number(std::string_view opt, const std::string& v, double min, double max) {
  auto d = NumberText::real(v, min, max);
  if (!d)
    throw std::invalid_argument(std::string(opt) + " needs a number from " + limit(min) + " to " + limit(max) + ", not " +
                                DiagnosticText::quoted(v));
  return *d;
}

long long whole(std::string_view opt, const std::string& v, long long min, long long max) {
  auto n = NumberText::whole(v, min, max);
  if (!n)
    throw std::invalid_argument(std::string(opt) + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not " + DiagnosticText::quoted(v));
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
    throw std::invalid_argument(DiagnosticText::quoted(cl.value) + " is not a 32-bit integer");
  if (cl.force) return;
  auto type = StoredKeys::typeOf(cl.key);
  if (!type)
    throw std::invalid_argument("the game keeps no key " + DiagnosticText::quoted(cl.key) + " (it keeps " + knownKeys() +
                                "; --force writes it anyway)");
  if (cl.type != StoredKeys::name(*type))
    throw std::invalid_argument(DiagnosticText::quoted(cl.key) + " holds " +
                                (*type == StoredKeys::Type::Int ? "an int" : "a string") + ", not " +
                                (cl.type == "int" ? "an int" : "a string") + " (--force writes it anyway)");
}

// What parsing gathers before the command (or the game run) checks it as a whole.
struct Arguments {
  CommandLine cl;
  bool headless = false;
  std::vector<std::string> words;  // the positional arguments: a command and its words
};

// An option and what it does with its value (options without one get an empty value).
struct Option {
  std::string_view name;
  bool takesValue;
  void (*apply)(Arguments&, std::string_view name, const std::string& value);
};

const Option kOptions[] = {
    {"--headless", false, [](Arguments& a, std::string_view, const std::string&) { a.headless = true; }},
    {"--force", false, [](Arguments& a, std::string_view, const std::string&) { a.cl.force = true; }},
    {"--seconds", true, [](Arguments& a, std::string_view o, const std::string& v) { a.cl.seconds = number(o, v, 0, 86400); }},
    {"--fps", true, [](Arguments& a, std::string_view o, const std::string& v) { a.cl.fps = int(whole(o, v, 1, 1000)); }},
    {"--body-hashes", true,
     [](Arguments& a, std::string_view o, const std::string& v) { a.cl.bodyHashes = int(whole(o, v, 1, 1000000)); }},
    {"--seed", true,
     [](Arguments& a, std::string_view o, const std::string& v) {
       a.cl.seed = static_cast<unsigned long long>(whole(o, v, 0, 4294967295LL));
       a.cl.seedGiven = true;
     }},
    {"--script", true, [](Arguments& a, std::string_view, const std::string& v) { a.cl.script = v; }},
    {"--trace", true, [](Arguments& a, std::string_view, const std::string& v) { a.cl.trace = v; }},
    {"--data-dir", true,
     [](Arguments& a, std::string_view, const std::string& v) {
       if (v.empty()) throw std::invalid_argument("--data-dir needs a directory, not an empty name");
       a.cl.dataDir = v;
     }},
    {"--scene", true, [](Arguments& a, std::string_view, const std::string& v) { a.cl.scene = v; }},
    {"--lang", true,
     [](Arguments& a, std::string_view, const std::string& v) {
       if (!Language::isKnown(v)) {
         std::string codes;
         for (auto& code : Language::known()) codes += (codes.empty() ? "" : ", ") + code;
         throw std::invalid_argument("--lang: no language " + DiagnosticText::quoted(v) + " (there are " + codes + ")");
       }
       a.cl.lang = v;
     }},
    {"--replay", true,
     [](Arguments& a, std::string_view, const std::string& v) {
       if (a.cl.replay) throw std::invalid_argument("--replay given twice");
       a.cl.replay = v;
     }},
    {"--record", true, [](Arguments& a, std::string_view, const std::string& v) { a.cl.record = v; }},
    {"--screenshot", true, [](Arguments& a, std::string_view, const std::string& v) { a.cl.screenshot = v; }},
    {"--at", true, [](Arguments& a, std::string_view o, const std::string& v) { a.cl.at = number(o, v, 0, 86400); }},
    {"--fullscreen", false, [](Arguments& a, std::string_view, const std::string&) { a.cl.fullscreen = true; }},
    {"--size", true,
     [](Arguments& a, std::string_view, const std::string& v) {
       auto x = v.find('x');
       if (x == std::string::npos) throw std::invalid_argument("--size needs WxH, not " + DiagnosticText::quoted(v));
       auto side = [&](const std::string& text) {
         auto n = NumberText::whole(text, 64, 8192);
         if (!n)
           throw std::invalid_argument("--size needs a whole number from 64 to 8192 for W and H, not " +
                                       DiagnosticText::quoted(v));
         return int(*n);
       };
       a.cl.width = side(v.substr(0, x));
       a.cl.height = side(v.substr(x + 1));
     }},
};

const Option* findOption(std::string_view name) {
  for (const Option& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// Asked for anywhere among the options (before "--"), help and the version are all the run does.
const std::pair<std::string_view, CommandLine::Mode> kInfoOptions[] = {
    {"--help", CommandLine::Mode::Help}, {"-h", CommandLine::Mode::Help}, {"--version", CommandLine::Mode::Version}};

// Output files the run opens (and so empties): never one of the store's.
void refuseStoreFiles(const CommandLine& cl) {
  const std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::locate();
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {"--trace", &cl.trace}, {"--screenshot", &cl.screenshot}, {"--record", &cl.record}};
  for (auto& [option, output] : outputs) refuseStoreFile(option, *output, dataDir);
}

void finishGameRun(Arguments& a) {
  CommandLine& cl = a.cl;
  if (cl.force) throw std::invalid_argument("--force is only for progress set");
  cl.mode = a.headless ? CommandLine::Mode::Headless : CommandLine::Mode::Window;
  if (a.headless && cl.fullscreen) throw std::invalid_argument("--fullscreen needs a window; drop --headless");
  if (a.headless && cl.screenshot) throw std::invalid_argument("--screenshot renders in a window; drop --headless");
  if (!a.headless && cl.bodyHashes) throw std::invalid_argument("--body-hashes traces a headless run; add --headless");
  refuseStoreFiles(cl);
  if (cl.replay && (cl.script || cl.scene || cl.record || cl.screenshot))
    throw std::invalid_argument(
        "--replay plays the run's own level and input; drop --script, --scene, --record and --screenshot");
  if (cl.record && !a.headless) throw std::invalid_argument("--record is for a headless run; add --headless");
}

// `progress set KEY TYPE VALUE` takes its three words as they are: "-5" is a value.
bool progressTakesWord(const std::vector<std::string>& words) {
  return words.size() >= 2 && words.size() < 5 && words[1] == "set";
}

void finishProgress(Arguments& a) {
  CommandLine& cl = a.cl;
  const std::vector<std::string>& words = a.words;
  if (a.headless) throw std::invalid_argument("progress does not run the game; drop --headless");
  if (words.size() == 1) {
    cl.mode = CommandLine::Mode::ProgressList;
  } else if (words[1] == "set" && words.size() == 5) {
    cl.mode = CommandLine::Mode::ProgressSet;
    cl.key = words[2];
    cl.type = words[3];
    cl.value = words[4];
    checkProgressSet(cl);
  } else {
    throw std::invalid_argument("usage: zdrive progress [set KEY int|string VALUE [--force]] [--data-dir DIR]");
  }
  if (cl.force && cl.mode != CommandLine::Mode::ProgressSet) throw std::invalid_argument("--force is only for progress set");
  if (cl.replay || cl.record) throw std::invalid_argument("--replay and --record are for a run of the game, not progress");
}

bool replayTakesWord(const std::vector<std::string>&) { return false; }

void finishReplay(Arguments& a) {
  CommandLine& cl = a.cl;
  const std::vector<std::string>& words = a.words;
  const std::string verb = words.size() > 1 ? words[1] : "";
  if (a.headless)
    throw std::invalid_argument("replay " + DiagnosticText::shown(verb) + " does not run the game; drop --headless");
  if (cl.replay || cl.record) throw std::invalid_argument("--replay and --record are for a run of the game, not replay commands");
  if (verb == "list" && words.size() == 2) {
    cl.mode = CommandLine::Mode::ReplayList;
  } else if (verb == "export" && words.size() == 4) {
    cl.mode = CommandLine::Mode::ReplayExport;
    cl.runId = words[2];
    cl.runFile = words[3];
    const std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::locate();
    refuseStoreFile("replay export", cl.runFile, dataDir);
  } else if (verb == "link" && words.size() == 3) {
    cl.mode = CommandLine::Mode::ReplayLink;
    cl.runId = words[2];
  } else {
    throw std::invalid_argument(
        "usage: zdrive replay list | export ID|best:LevelN|last FILE | link ID|best:LevelN|last [--data-dir DIR]");
  }
  if (cl.force) throw std::invalid_argument("--force is only for progress set");
}

// A command is the first positional word; without one, the game runs.
struct Command {
  std::string_view name;
  // Whether the next word belongs to the command as it stands, even one that starts with '-'.
  bool (*takesWord)(const std::vector<std::string>& words);
  void (*finish)(Arguments&);
};

const Command kCommands[] = {
    {"progress", progressTakesWord, finishProgress},
    {"replay", replayTakesWord, finishReplay},
};

const Command* findCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  Arguments a;
  for (const std::string& arg : args) {
    if (arg == "--") break;
    for (auto& [name, mode] : kInfoOptions)
      if (arg == name) {
        a.cl.mode = mode;
        return a.cl;
      }
  }
  bool onlyWords = false;  // after "--"
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const Command* command = a.words.empty() ? nullptr : findCommand(a.words[0]);
    const Option* option = onlyWords ? nullptr : findOption(arg);
    if (onlyWords) {
      a.words.push_back(arg);
    } else if (arg == "--") {
      onlyWords = true;
    } else if (option) {
      if (option->takesValue && i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
      option->apply(a, option->name, option->takesValue ? args[++i] : std::string());
    } else if (arg.size() > 1 && arg[0] == '-' && !(command && command->takesWord(a.words))) {
      throw std::invalid_argument("unknown option " + DiagnosticText::shown(arg));
    } else {
      a.words.push_back(arg);
    }
  }
  if (a.words.empty()) {
    finishGameRun(a);
  } else if (const Command* command = findCommand(a.words[0])) {
    command->finish(a);
  } else {
    throw std::invalid_argument("unknown command " + DiagnosticText::quoted(a.words[0]));
  }
  return a.cl;
}

const char* CommandLine::usage() {
  return "usage:\n"
         "  zdrive [--size WxH] [--fullscreen] [--scene NAME] [--data-dir DIR] [--script FILE] [--trace FILE] [--seed K]\n"
         "         [--lang CODE]\n"
         "  zdrive --screenshot FILE --at T [--size WxH] [--scene NAME] [--data-dir DIR] [--script FILE] [--lang CODE]\n"
         "  zdrive --headless [--seconds S] [--fps N] [--seed K] [--script FILE] [--trace FILE] [--data-dir DIR] [--scene NAME]\n"
         "                    [--body-hashes N] [--lang CODE]\n"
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
         "Saves: $XDG_DATA_HOME/zdrive (or ~/.local/share/zdrive), or --data-dir DIR.\n"
         "Language: --lang CODE for the run, else the one chosen in Settings, else the system's\n"
         "(headless: English); CODE is one of en es pt-BR fr de it ru tr pl id.\n";
}

}  // namespace zd
