// The program as a packager and a shell see it: usage, version, and where it finds its content.
#include <gtest/gtest.h>

#include "RunGame.h"
#include "platform/os/ContentPaths.h"

using zd::ContentPaths;

namespace {

TEST(ProgramTest, HelpPrintsTheUsageAndVersionTheVersionBothExitingZero) {
  for (const char* flag : {"--help", "-h"}) {
    GameRun r = runGame({flag});
    EXPECT_EQ(r.exitCode, 0) << flag;
    EXPECT_NE(r.out.find("usage:"), std::string::npos) << flag;
    EXPECT_NE(r.out.find("zdrive --headless"), std::string::npos) << flag;
    EXPECT_NE(r.out.find("--fullscreen"), std::string::npos) << flag;
    // Help that was asked for goes to standard output, with nothing in the error output.
    EXPECT_EQ(r.err, "") << flag;
  }
  // Help wins over whatever else stands on the line, even a bad option.
  GameRun withOthers = runGame({"--headless", "--bogus", "--help"});
  EXPECT_EQ(withOthers.exitCode, 0);
  EXPECT_NE(withOthers.out.find("usage:"), std::string::npos);

  GameRun v = runGame({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  // The whole output is compared, so an extra line or a missing newline fails.
  EXPECT_EQ(v.out, std::string("zdrive ") + ZDRIVE_VERSION_TEXT + "\n");
}

TEST(ProgramTest, FullscreenIsAWindowOption) {
  // With zero seconds to run, accepting the option would end the game at once; exit code 2 and the
  // option's name in the error output show that it was refused.
  GameRun r = runGame({"--headless", "--fullscreen", "--seconds", "0"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--fullscreen"), std::string::npos);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Makes a folder with an empty scenes folder inside, which is enough for the lookup to take it as
// content.
fs::path contentAt(const fs::path& dir) {
  fs::create_directories(dir / "scenes");
  return dir;
}

}  // namespace

TEST(ProgramTest, ContentIsLookedForBesideTheProgramThenInZdriveContentThenInTheSourceTree) {
  fs::path root = freshDir("lookup");
  fs::path installed = root / "prefix", env = contentAt(root / "elsewhere"), source = root / "source",
           audio = root / "build-audio";
  contentAt(installed / "share" / "zdrive");
  const std::string envText = env.string();
  const struct {
    const char* what;
    fs::path program;
    const char* env;
    fs::path content, audio;
  } cases[] = {
      {"installed", installed / "bin", envText.c_str(), installed / "share" / "zdrive", installed / "share" / "zdrive" / "audio"},
      {"program path with a slash", fs::path((installed / "bin").string() + "/"), nullptr, installed / "share" / "zdrive",
       installed / "share" / "zdrive" / "audio"},
      {"a build folder: no share/zdrive", root / "build", envText.c_str(), env, env / "audio"},
      {"empty setting", root / "build", "", source, audio},
      {"no setting", root / "build", nullptr, source, audio},
      {"program unknown", fs::path(), nullptr, source, audio},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ContentPaths::Found f = ContentPaths::locate(c.program, c.env, source, audio);
    EXPECT_EQ(f.content.lexically_normal(), c.content.lexically_normal());
    EXPECT_EQ(f.audio.lexically_normal(), c.audio.lexically_normal());
  }
}

TEST(ProgramTest, AnInstalledGameRunsFromItsPrefixWhereverThePrefixIsMoved) {
  fs::path root = freshDir("install");
  fs::path prefix = root / "prefix";
  std::string cmd = shellQuote(ZDRIVE_CMAKE) + " --install " + shellQuote(ZDRIVE_BUILD_DIR) + " --prefix " +
                    shellQuote(prefix.string()) + " >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* file :
       {"bin/zdrive", "share/zdrive/scenes/Boot.json", "share/zdrive/prefabs/PauseOverlay.json", "share/zdrive/settings.json",
        "share/zdrive/fonts/DejaVuSans-Bold.ttf", "share/zdrive/audio/engine.wav", "share/applications/zdrive.desktop",
        "share/icons/hicolor/scalable/apps/zdrive.svg", "share/doc/zdrive/copyright-musl"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_NE(slurp(prefix / "share/applications/zdrive.desktop").find("Exec=zdrive"), std::string::npos);

  // Moved elsewhere, and with ZDRIVE_CONTENT set to nothing useful, it plays its own content.
  fs::path moved = root / "moved";
  fs::rename(prefix, moved);
  auto run = [&](const fs::path& data) {
    std::string c = "cd / && ZDRIVE_CONTENT=/nonexistent " + shellQuote((moved / "bin/zdrive").string()) +
                    " --headless --seconds 3 --data-dir " + shellQuote(data.string()) + " --trace " +
                    shellQuote((data / "t.jsonl").string()) + " >/dev/null 2>" + shellQuote((data / "err").string());
    fs::create_directories(data);
    int status = std::system(c.c_str());
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, data);
  };
  auto [code, data] = run(root / "data1");
  EXPECT_EQ(code, 0) << slurp(data / "err");
  EXPECT_NE(slurp(data / "t.jsonl").find("\"scene\":\"Menu\""), std::string::npos);

  // Its own content and nothing else: without its Boot scene it names the moved prefix.
  fs::remove(moved / "share/zdrive/scenes/Boot.json");
  auto [broken, data2] = run(root / "data2");
  EXPECT_EQ(broken, 2);
  EXPECT_NE(slurp(data2 / "err").find((moved / "share/zdrive/scenes").string()), std::string::npos) << slurp(data2 / "err");
}

// The source tree (and a build inside it) out of sight, as after `rm -rf` of the clone: a tmpfs
// laid over it in a mount namespace of the run's own. Where namespaces are not allowed, the
// check-deb script does the same in a chroot.
TEST(ProgramTest, AnInstalledGamePlaysWithItsSourceTreeGone) {
  const fs::path source = fs::path(ZDRIVE_TEST_DIR).parent_path(), build = fs::path(ZDRIVE_BUILD_DIR);
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespaces here";
  fs::path root = freshDir("install-gone");
  fs::path prefix = root / "prefix", data = root / "data";
  std::string cmd = shellQuote(ZDRIVE_CMAKE) + " --install " + shellQuote(build.string()) + " --prefix " +
                    shellQuote(prefix.string()) + " >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  fs::copy_file(source / "tests/scripts/autopilot.txt", root / "play.txt");
  std::string hide = "mount -t tmpfs gone " + shellQuote(source.string());
  if (build.string().rfind(source.string() + "/", 0) != 0) hide += " && mount -t tmpfs gone " + shellQuote(build.string());
  std::string inside = hide + " && test ! -e " + shellQuote((source / "CMakeLists.txt").string()) + " && cd / && " +
                       shellQuote((prefix / "bin/zdrive").string()) + " --headless --seconds 240 --script " +
                       shellQuote((root / "play.txt").string()) + " --data-dir " + shellQuote(data.string()) + " --trace " +
                       shellQuote((root / "t.jsonl").string());
  std::string run = "unshare -rm sh -c " + shellQuote(inside) + " >/dev/null 2>" + shellQuote((root / "err").string());
  int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(root / "err");
  const std::string trace = slurp(root / "t.jsonl");
  for (const char* scene : {"\"scene\":\"Level1\"", "\"scene\":\"Win\""})
    EXPECT_NE(trace.find(scene), std::string::npos) << scene;
  EXPECT_EQ(trace.find("missing_reference"), std::string::npos);
  fs::remove_all(root);
}
