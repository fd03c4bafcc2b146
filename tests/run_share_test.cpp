// The result screens' Share: the run just played as a link to the browser build's page, which
// plays back the same run; nothing to share before a level was played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameFlowFixture.h"
#include "RunGame.h"
#include "platform/ads/Settings.h"
#include "platform/replay/RunLink.h"
#include "platform/ui/Text.h"

namespace {

std::string script(const std::string& name) { return (std::filesystem::path(ZDRIVE_TEST_DIR) / "scripts" / name).string(); }

}  // namespace

// Boot, Level1 to the finish, Share on the Win screen: the link is the shipped page with the
// run, and re-simulating the link reproduces every checkpoint.
TEST(RunShare, TheWinScreenSharesTheRunJustPlayedAsALinkThatReplays) {
  auto data = freshDir("share");
  GameRun run = runGame({"--headless", "--seconds", "42", "--script", script("share_win.txt"), "--data-dir", data.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.events("share_link").size(), 1u) << run.err;
  const std::string url = run.events("share_link")[0]["url"];
  const std::string page = zd::Settings::load(std::filesystem::path(ZDRIVE_CONTENT_DIR) / "settings.json").webGameAddress;
  EXPECT_EQ(url.rfind(page + "#run=", 0), 0u) << url.substr(0, 80);
  EXPECT_LE(url.size() - page.size(), zd::RunLink::kMaxLinkChars);
  zd::RunCodec::Decoded d = zd::RunLink::decode(url);
  ASSERT_TRUE(d.run) << d.error;
  EXPECT_EQ(d.run->level, "Level1");
  EXPECT_EQ(d.run->outcome, zd::Run::Outcome::Win);
  GameRun watched = runGame({"--headless", "--replay", url});
  EXPECT_EQ(watched.exitCode, 0) << watched.err;
  std::filesystem::remove_all(data);
}

class RunShareScreens : public GameFlowFixture {};

// The result screens before any level was played: they say so and hand nothing on.
TEST_F(RunShareScreens, WithoutARunTheScreensSayThereIsNone) {
  for (const char* scene : {"Win", "Fail"}) {
    engine->scenes.loadNow(scene);
    frames(90);
    tap("Share");
    frames(1);
    zd::GameObject* status = engine->world.find("ShareStatus");
    ASSERT_NE(status, nullptr) << scene;
    EXPECT_EQ(status->getComponent<zd::Text>()->text, "NO RUN YET") << scene;
    EXPECT_TRUE(trace("share_link").empty()) << scene;
  }
}
