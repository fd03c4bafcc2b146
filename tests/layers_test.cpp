// The layer check (cmake/CheckLayers.cmake) on small trees with one include planted, and on a
// copy of the real tree with the cycle the controls once made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "RunGame.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(ZDRIVE_TEST_DIR).parent_path();

struct CheckResult {
  bool passed = false;
  std::string output;
};

CheckResult checkLayers(const fs::path& tree) {
  fs::path log = tree / "check.log";
  std::string cmd = shellQuote(ZDRIVE_CMAKE) + " -DSOURCE_DIR=" + shellQuote(tree.string()) + " -P " +
                    shellQuote((kRepo / "cmake/CheckLayers.cmake").string()) + " >" + shellQuote(log.string()) + " 2>&1";
  int status = std::system(cmd.c_str());
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, slurp(log)};
}

void addLine(const fs::path& file, const std::string& line) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::app) << line << "\n";
}

// Every file includes only what lies below it: the check passes on this as it stands.
fs::path fixtureTree() {
  fs::path root = freshDir("layers");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"platform/core/Object.h", "#pragma once"},
      {"platform/input/Input.h", "#include \"platform/core/Object.h\""},
      {"platform/ui/Text.h", "#include <string>\n#include \"platform/input/Input.h\"\n#include \"TextStyle.h\""},
      {"platform/physics/Physics.h", "#include \"platform/input/Input.h\""},
      {"platform/controls/VirtualJoystick.h", "#include \"platform/ui/Text.h\"\n#include \"platform/physics/Physics.h\""},
      {"platform/app/Engine.h", "#include \"platform/controls/VirtualJoystick.h\""},
      {"platform/compat/web/coroutine", "#include \"platform/app/Engine.h\""},
      {"game/level/Car.cpp", "#include \"platform/app/Engine.h\"\n#include \"game/level/Road.h\""},
  };
  for (auto& [path, text] : files) addLine(root / "src" / path, text);
  return root;
}

TEST(LayersTest, AnIncludeOfAFolderAboveFailsTheCheckAndNamesTheFile) {
  struct Case {
    const char* what;
    const char* file;      // under src/
    const char* line;      // added to it
    const char* expected;  // in the check's output; nullptr: the check passes
  } cases[] = {
      {"the tree as it stands", "platform/core/Object.h", "", nullptr},
      {"the game on any platform folder", "game/level/Car.cpp", "#include \"platform/controls/VirtualJoystick.h\"", nullptr},
      {"raw input on the ui: a cycle with ui on input", "platform/input/Input.cpp", "#include \"platform/ui/Text.h\"",
       "src/platform/input/Input.cpp: platform/ui/Text.h (platform/ui is above platform/input)"},
      {"physics on the controls above it", "platform/physics/Physics.cpp", "#include \"platform/controls/VirtualJoystick.h\"",
       "src/platform/physics/Physics.cpp: platform/controls/VirtualJoystick.h (platform/controls is above platform/physics)"},
      {"core on the top of the platform", "platform/core/Object.h", "  #  include \"platform/app/Engine.h\"",
       "src/platform/core/Object.h: platform/app/Engine.h (platform/app is above platform/core)"},
      {"the platform on the game", "platform/app/Engine.cpp", "#include \"game/level/Car.h\"",
       "src/platform/app/Engine.cpp: game/level/Car.h (game is above platform/app)"},
      {"a path relative to the file", "platform/ui/Text.cpp", "#include \"../core/Object.h\"",
       "src/platform/ui/Text.cpp: ../core/Object.h (name includes from src/)"},
      {"a folder the list does not name", "platform/extras/Thing.h", "#pragma once",
       "src/platform/extras/Thing.h: folder 'platform/extras' is not in the list of layers"},
      {"an include of a folder that is no layer", "platform/ui/Text.cpp", "#include \"platform/extras/Thing.h\"",
       "src/platform/ui/Text.cpp: platform/extras/Thing.h (no such layer)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path tree = fixtureTree();
    addLine(tree / "src" / c.file, c.line);
    CheckResult r = checkLayers(tree);
    if (!c.expected) {
      EXPECT_TRUE(r.passed) << r.output;
    } else {
      EXPECT_FALSE(r.passed);
      EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
    fs::remove_all(tree);
  }
}

// A copy of the real tree passes; with raw input on the ui again, as before the controls had a
// folder of their own, it fails.
TEST(LayersTest, TheRealTreePassesAndFailsWithTheOldCycle) {
  fs::path tree = freshDir("layers-real");
  fs::copy(kRepo / "src", tree / "src", fs::copy_options::recursive);
  CheckResult clean = checkLayers(tree);
  EXPECT_TRUE(clean.passed) << clean.output;

  addLine(tree / "src/platform/input/Input.cpp", "#include \"platform/ui/RectTransform.h\"");
  CheckResult planted = checkLayers(tree);
  EXPECT_FALSE(planted.passed);
  EXPECT_NE(
      planted.output.find("src/platform/input/Input.cpp: platform/ui/RectTransform.h (platform/ui is above platform/input)"),
      std::string::npos)
      << planted.output;
  fs::remove_all(tree);
}

}  // namespace
