// The program as a packager and a shell see it: usage, version, and where it finds its content.
#include <gtest/gtest.h>

#include "RunGame.h"

namespace {

TEST(ProgramTest, HelpPrintsTheUsageAndVersionTheVersionBothExitingZero) {
  for (const char* flag : {"--help", "-h"}) {
    GameRun r = runGame({flag});
    EXPECT_EQ(r.exitCode, 0) << flag;
    EXPECT_NE(r.out.find("usage:"), std::string::npos) << flag;
    EXPECT_NE(r.out.find("zdrive --headless"), std::string::npos) << flag;
    EXPECT_NE(r.out.find("--fullscreen"), std::string::npos) << flag;
    EXPECT_EQ(r.err, "") << flag;
  }
  // Help wins over whatever else stands on the line, even a bad option.
  GameRun withOthers = runGame({"--headless", "--bogus", "--help"});
  EXPECT_EQ(withOthers.exitCode, 0);
  EXPECT_NE(withOthers.out.find("usage:"), std::string::npos);

  GameRun v = runGame({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out, std::string("zdrive ") + ZDRIVE_VERSION_TEXT + "\n");
}

TEST(ProgramTest, FullscreenIsAWindowOption) {
  GameRun r = runGame({"--headless", "--fullscreen", "--seconds", "0"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--fullscreen"), std::string::npos);
}

}  // namespace
