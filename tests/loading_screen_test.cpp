// The loading screen as shipped: the bar fills over the load and the two seconds' wait on the
// game clock, and the level's name and hint come from its theme file, or the scene's name.
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentCopy.h"
#include "SceneFixture.h"
#include "game/flow/Loading.h"
#include "game/flow/LoadingProgress.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {

class LoadingScreen : public SceneFixture {
 protected:
  void open(const std::filesystem::path& content, const std::string& target) {
    makeEngineAt(content);
    game::Loading::levelName = target;
    engine->start("Loading");
    engine->runFrame(1.0 / 60);
  }
  std::string text(const std::string& path) { return named(path).getComponent<Text>()->text; }
  float fill() { return named("Canvas/BarFrame/BarFill").getComponent<Image>()->fillAmount; }
};

}  // namespace

TEST_F(LoadingScreen, TheBarFillsOverTheWaitAndStandsStillWhilePaused) {
  open(ZDRIVE_CONTENT_DIR, "Level2");
  EXPECT_EQ(text("Canvas/LevelTitle"), "FARMLAND");  // from the shipped theme that dresses Level2
  EXPECT_EQ(text("Canvas/LevelHint"), "Fields, fences and barns: don't let the bends throw you");
  EXPECT_NEAR(fill(), 0.25f, 0.02f);  // the target is ready at once: the load's share
  runUntil(1.0);
  EXPECT_NEAR(fill(), 0.25f + 0.75f * 0.5f, 0.02f);
  EXPECT_EQ(text("Canvas/BarFrame/Percent"), std::to_string(int(fill() * 100)) + "%");
  Time::setTimeScale(0);
  const float paused = fill();
  for (int i = 0; i < 60; ++i) engine->runFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(fill(), paused);
  Time::setTimeScale(1);
  // Full just as the wait ends and the level loads.
  while (engine->scenes.activeName() == "Loading" && now() < 10) {
    const float before = fill();
    engine->runFrame(1.0 / 60);
    if (engine->scenes.activeName() == "Loading")
      EXPECT_GE(fill(), before);
    else
      EXPECT_NEAR(before, 1.0f, 0.02f);
  }
  EXPECT_EQ(engine->scenes.activeName(), "Level2");
}

TEST_F(LoadingScreen, TheThemeFileGivesTheLevelsNameAndHint) {
  ContentCopy content;
  std::filesystem::remove_all(content.dir() / "themes");  // only the files below
  std::filesystem::create_directories(content.dir() / "themes");
  content.write("themes/docks.json", R"({"level": "Level3", "title": "DOCKS", "hint": "Mind the water on your left."})");
  content.write("themes/nightrun.json", R"({"level": "Level4", "title": "NIGHT RUN", "hint": "Lights on."})");
  content.write("themes/broken.json", R"({"level": )");
  content.write("themes/nohint.json", R"({"level": "Level5", "title": "HALF DONE"})");  // as the generator would refuse it
  content.write("themes/Level1.json", R"({"level": "Level2", "title": "FIELDS", "hint": "Named for one, dressing another."})");
  struct Case {
    const char *target, *title, *hint;
  } cases[] = {{"Level3", "DOCKS", "Mind the water on your left."},
               {"Level4", "NIGHT RUN", "Lights on."},
               {"Level5", "Level5", ""},
               {"Level2", "FIELDS", "Named for one, dressing another."},
               {"Level1", "Level1", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    open(content.dir(), c.target);
    EXPECT_EQ(text("Canvas/LevelTitle"), c.title);
    EXPECT_EQ(text("Canvas/LevelHint"), c.hint);
  }
}
