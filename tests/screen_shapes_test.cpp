// The shipped scenes on the screens players hold: 16:9, a 20:9 phone and a 4:3 tablet. Touch
// targets big enough for a thumb, backdrops over the whole screen, the pause button in the
// corner, and the play-through scripts doing the same at every size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"
#include "SceneFixture.h"
#include "game/flow/Loading.h"
#include "game/screens/OnBtnClick.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace zd;

namespace {

struct Shape {
  int width, height;
};
const Shape kShapes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};
// The scenes with buttons (the loading screen takes no tap).
const char* const kScenes[] = {"Menu",   "LevelSelection", "ControlSelection", "Win",    "Fail",
                               "Level1", "Level2",         "Level3",           "Level4", "Level5"};

std::string nameOf(Shape s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class ScreenShapes : public SceneFixture {
 protected:
  void open(const std::string& scene, Shape s) {
    makeEngineAt(ZDRIVE_CONTENT_DIR);
    game::Loading::levelName = "Menu";
    engine->setScreenSize(s.width, s.height);
    engine->start(scene);
  }
  ScreenRect rectOf(GameObject& o, Shape s) { return o.getComponent<RectTransform>()->screenRect(s.width, s.height); }
};

}  // namespace

// Every button of every scene, shown or not yet: at least 7 % of the short side each way and
// wholly on the screen where it rests.
TEST_F(ScreenShapes, EveryTouchTargetIsAThumbWideAndOnScreen) {
  for (Shape s : kShapes)
    for (const char* scene : kScenes) {
      SCOPED_TRACE(std::string(scene) + " at " + nameOf(s));
      open(scene, s);
      const float thumb = 0.07f * std::min(s.width, s.height);
      int checked = 0;
      for (auto& o : engine->world.objects()) {
        if (!o->getComponent<RectTransform>() || !(o->getComponent<Button>() || o->getComponent<game::OnBtnClick>())) continue;
        if (o->transform().lossyScale().x == 0) continue;  // a carousel item off the centre: hidden
        SCOPED_TRACE(o->path());
        ScreenRect r = rectOf(*o, s);
        EXPECT_GE(r.size().x, thumb);
        EXPECT_GE(r.size().y, thumb);
        EXPECT_GE(r.min.x, -0.01f);
        EXPECT_GE(r.min.y, -0.01f);
        EXPECT_LE(r.max.x, s.width + 0.01f);
        EXPECT_LE(r.max.y, s.height + 0.01f);
        ++checked;
      }
      EXPECT_GT(checked, 0);
    }
}

// A dimming backdrop (an image of most of the screen, translucent or plain) reaches every edge,
// so no strip of the game shows past it on a wide or a tall screen.
TEST_F(ScreenShapes, BackdropsCoverTheWholeScreen) {
  const char* const backdrops[] = {"Canvas/SettingsPanel",
                                   "Canvas/CharactersPanel",
                                   "PauseOverlay/ResumeMenu",
                                   "HelpOverlay/HelpPanel",
                                   "TopUpPopup",
                                   "Levelfail",
                                   "Backdrop"};
  for (Shape s : kShapes)
    for (const char* scene : {"Menu", "Level1", "Win", "Fail"}) {
      open(scene, s);
      for (const char* path : backdrops) {
        GameObject* o = engine->world.findByPath(path, engine->world.activeSceneId);
        if (!o) continue;
        SCOPED_TRACE(std::string(scene) + "/" + path + " at " + nameOf(s));
        ASSERT_TRUE(o->getComponent<Image>());
        ScreenRect r = rectOf(*o, s);
        EXPECT_LE(r.min.x, 0);
        EXPECT_LE(r.min.y, 0);
        EXPECT_GE(r.max.x, s.width);
        EXPECT_GE(r.max.y, s.height);
      }
    }
}

// 70 px in from the top-right corner is where a right thumb reaches for pause, on any screen.
TEST_F(ScreenShapes, ATouchInTheTopRightCornerHitsPause) {
  for (Shape s : kShapes)
    for (const char* scene : {"Level1", "Level3", "Level5"}) {
      SCOPED_TRACE(std::string(scene) + " at " + nameOf(s));
      open(scene, s);
      engine->runFrame(1.0 / 60);
      GameObject* hit = engine->pointers.hitTest({float(s.width - 70), float(s.height - 70)});
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->name, "Pause");
    }
}

// A screen's elements wait for their entrance wholly off the screen at every shape: on a 20:9
// phone the reference layout's x -1500 from the right edge would still be in sight.
TEST_F(ScreenShapes, ElementsWaitForTheirEntranceOffTheScreen) {
  for (Shape s : kShapes)
    for (const char* scene : {"Menu", "Win", "Fail"}) {
      SCOPED_TRACE(std::string(scene) + " at " + nameOf(s));
      open(scene, s);
      engine->runFrame(1.0 / 60);
      int waiting = 0;
      for (const TweenMotion& m : engine->module<Tweener>()->motions()) {
        if (m.begun || !m.isMove()) continue;
        SCOPED_TRACE(m.target->path());
        const ScreenRect r = rectOf(*m.target, s);
        EXPECT_TRUE(r.max.x <= 0 || r.min.x >= s.width || r.max.y <= 0 || r.min.y >= s.height)
            << "at " << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y;
        ++waiting;
      }
      EXPECT_GE(waiting, 4);
      runUntil(8);
      EXPECT_TRUE(engine->module<Tweener>()->motions().empty()) << "and then come in";
    }
}

// The same script on a wider or a squarer headless screen: the same trace, event for event.
// `touchui` offsets scale with the UI, so the stick is pushed as far on every screen.
TEST(ScreenShapesPlaythrough, ScriptsPlayTheSameAtEverySize) {
  for (const char* script : {"level1_board_and_drive.txt", "level1_crash_to_fail.txt"}) {
    SCOPED_TRACE(script);
    std::string reference;
    for (Shape s : kShapes) {
      SCOPED_TRACE(nameOf(s));
      auto data = freshDir("shapes");
      GameRun r = runGame({"--headless", "--size", nameOf(s), "--scene", "Level1", "--seconds", "14", "--script",
                           std::string(ZDRIVE_TEST_DIR) + "/scripts/" + script, "--data-dir", data.string()});
      std::filesystem::remove_all(data);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      ASSERT_FALSE(r.events("active").empty());
      if (reference.empty())
        reference = r.traceText;
      else
        EXPECT_EQ(r.traceText, reference);
    }
  }
}
