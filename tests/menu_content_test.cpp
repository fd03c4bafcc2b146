// The menu-side scenes as shipped: touch targets, off-screen starting places, prices that
// match what the shop charges, and the buttons of the selection scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/cameras/MenuCamera.h"
#include "game/flow/Loading.h"
#include "game/screens/Bikeselanim.h"
#include "game/screens/Newmenuanim.h"
#include "game/screens/OnBtnClick.h"
#include "game/screens/settingsanim.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {

// The engine's screen size and every screenRect call use this one pair, so the rectangles measured
// here and the points tapped are in the same pixels.
constexpr int kWidth = 1280, kHeight = 720;

class MenuContentTest : public SceneFixture {
 protected:
  void SetUp() override {
    makeEngineAt(ZDRIVE_CONTENT_DIR);
    // popupShowing is static and outlives the engine, so a popup left open by an earlier test
    // would otherwise still count as showing in this one.
    game::MenuCamera::popupShowing = false;
  }
  void open(const std::string& scene) {
    engine->setScreenSize(kWidth, kHeight);
    engine->start(scene);
  }
  // Needs an object with a RectTransform, since the pointer is used unchecked. Callers that walk
  // arbitrary objects, such as extentOf and tappable, test for one first.
  ScreenRect rectOf(GameObject& o) { return o.getComponent<RectTransform>()->screenRect(kWidth, kHeight); }
  // The element's own rectangle joined with those of everything under it.
  ScreenRect extentOf(GameObject& o) {
    // Works recursively: the object's own rectangle is widened by each child's full extent. A box
    // spanning x 100 to 200 with a child spanning 180 to 260 gives 100 to 260.
    ScreenRect r = rectOf(o);
    for (auto* child : o.children()) {
      // A child without a RectTransform has no rectangle to join, and it is skipped together with
      // everything below it.
      if (!child->getComponent<RectTransform>()) continue;
      ScreenRect c = extentOf(*child);
      r.min = glm::min(r.min, c.min);
      r.max = glm::max(r.max, c.max);
    }
    return r;
  }
  // Collects the objects that answer a tap through either Button or OnBtnClick. The pointers are
  // borrowed from the world and hold only as long as its objects do.
  std::vector<GameObject*> tappable() {
    std::vector<GameObject*> out;
    for (auto& o : engine->world.objects())
      if (o->getComponent<RectTransform>() && (o->getComponent<Button>() || o->getComponent<game::OnBtnClick>()))
        out.push_back(o.get());
    return out;
  }
  // Presses and releases at the same point with no frame in between. A scene change asked for by
  // the tap shows only after the caller runs a frame.
  void tap(GameObject& o) {
    Vec2 p = rectOf(o).centre();
    engine->pointers.pointerDown(-1, p);
    engine->pointers.pointerUp(-1, p);
  }
};

}  // namespace

TEST_F(MenuContentTest, EveryTouchTargetIsBigAndOnScreen) {
  for (const char* scene : {"Menu", "LevelSelection", "ControlSelection"}) {
    SCOPED_TRACE(scene);
    // Repeated for each scene, so that none of them is measured in an engine the previous one has
    // already run in.
    makeEngineAt(ZDRIVE_CONTENT_DIR);
    open(scene);
    auto targets = tappable();
    // Without a minimum count, a scene in which nothing tappable was found would pass, because the
    // loop below would have nothing to check.
    EXPECT_GE(targets.size(), 2u);
    for (GameObject* o : targets) {
      if (o->transform().lossyScale().x == 0) continue;  // a carousel item off the centre: hidden
      SCOPED_TRACE(o->path());
      ScreenRect r = rectOf(*o);
      EXPECT_GE(r.size().x, 64);
      EXPECT_GE(r.size().y, 64);
      EXPECT_GE(r.min.x, 0);
      EXPECT_GE(r.min.y, 0);
      EXPECT_LE(r.max.x, kWidth);
      EXPECT_LE(r.max.y, kHeight);
    }
  }
}

TEST_F(MenuContentTest, EntranceElementsStartWhollyOffScreen) {
  open("Menu");
  GameObject& canvas = *engine->world.find("Canvas");
  auto& menu = *canvas.getComponent<game::Newmenuanim>();
  auto& settings =
      *engine->world.findByPath("Canvas/SettingsPanel", engine->world.activeSceneId)->getComponent<game::settingsanim>();
  std::vector<Ref<GameObject>> elements{menu.title,     menu.total,    menu.Play,        menu.sound,   menu.more,
                                        settings.Title, settings.home, settings.soundon, settings.more};
  for (auto& e : elements) {
    SCOPED_TRACE(e->path());
    Transform& t = e->transform();
    Vec3 rest = t.position();
    EXPECT_GT(extentOf(*e).min.x, 0);  // in sight where it rests
    t.setPosition({-1500, rest.y, rest.z});
    EXPECT_LT(extentOf(*e).max.x, 0);  // and out of sight where it waits
    t.setPosition(rest);
  }
}

TEST_F(MenuContentTest, PriceTagsShowWhatTheShopCharges) {
  open("Menu");
  auto* shop = engine->world.findByPath("Canvas/CharactersPanel", engine->world.activeSceneId)->getComponent<game::Bikeselanim>();
  ASSERT_NE(shop, nullptr);
  // The comparison is between strings, so the tag must be the plain digits: a price of 1500
  // matches "1500" but not "1,500".
  EXPECT_EQ(shop->bike2cost->findChild("Price")->getComponent<Text>()->text, std::to_string(shop->bike2price));
  EXPECT_EQ(shop->bike3cost->findChild("Price")->getComponent<Text>()->text, std::to_string(shop->bike3price));
  EXPECT_LE(shop->bike2price, 2000);  // the starting coins buy the second character
}

TEST_F(MenuContentTest, MenuCameraGlidesInBehindTheCharacter) {
  open("Menu");
  frames(1);
  // An absolute engine time, not a further two seconds; it leaves the glide time to settle before
  // the position is measured.
  runUntil(2.0);
  GameObject& cam = *engine->world.find("MainCamera");
  auto& mc = *cam.getComponent<game::MenuCamera>();
  Vec3 character = engine->world.find("Charecter")->transform().position();
  // Behind means towards negative z, so the goal is the character's position raised by yOffset and
  // moved back by distance.
  Vec3 goal = character + Vec3(0, mc.yOffset, -mc.distance);
  EXPECT_LT(glm::distance(cam.transform().position(), goal), 0.02f);
  // For unit vectors the dot product is the cosine of the angle between them. A tolerance of 1e-4
  // lets the view miss the character by about 0.8 degrees.
  EXPECT_NEAR(glm::dot(cam.transform().forward(), glm::normalize(character - cam.transform().position())), 1, 1e-4f);
}

TEST_F(MenuContentTest, SelectionScenesLeadOnThroughTheLoadingScreen) {
  struct Case {
    const char* scene;
    const char* button;
    const char* next;     // Loading's target, or empty for a direct load
    const char* arrives;  // the scene loaded at the end of the frame
  } cases[] = {
      {"LevelSelection", "Level1", "Level1", "Loading"}, {"LevelSelection", "Level3", "Level3", "Loading"},
      {"LevelSelection", "Level5", "Level5", "Loading"}, {"LevelSelection", "Back", "", "Menu"},
      {"ControlSelection", "Go", "Level1", "Loading"},   {"ControlSelection", "Back", "", "Menu"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button);
    makeEngineAt(ZDRIVE_CONTENT_DIR);
    // A marker: a direct load must leave it as it is, which is what the last check expects when
    // next is empty.
    game::Loading::levelName = "Loading";
    open(c.scene);
    frames(1);
    tap(*engine->world.find(c.button));
    // The tap only asks for the change; the new scene becomes active when this frame ends.
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), c.arrives);
    // The first character of next decides: for "" it is the terminating zero, so the marker is
    // expected instead of a level name.
    EXPECT_EQ(game::Loading::levelName, *c.next ? c.next : "Loading");
  }
}

// Turned to a character not bought yet, the hint under the carousel says LOCKED beside its
// price; back on an owned one it invites the tap again.
TEST_F(MenuContentTest, ALockedCharacterSaysSoInsteadOfInvitingATap) {
  open("Menu");
  frames(1);
  tap(*engine->world.find("Characters"));
  runUntil(1.5);
  Text& hint =
      *engine->world.findByPath("Canvas/CharactersPanel/Card/TapHint", engine->world.activeSceneId)->getComponent<Text>();
  EXPECT_EQ(hint.text, "TAP YOUR DRIVER TO PLAY");
  const std::string walk[] = {"RightArrow", "RightArrow", "LeftArrow", "LeftArrow"};
  const char* want[] = {"LOCKED", "LOCKED", "LOCKED", "TAP YOUR DRIVER TO PLAY"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    tap(*engine->world.find(walk[i]));
    runUntil(now() + 1.5);
    EXPECT_EQ(hint.text, want[i]);
  }
}
