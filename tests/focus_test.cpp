// Pads and keys on screens: which button has the focus, where the arrows take it, what A, B,
// escape and Start press, and what a finger changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFocus.h"

using namespace zd;

namespace {

// Records the clicks that reach it, by button name.
class FocusClicks : public Component {
 public:
  static inline std::vector<std::string> clicks;
  void Clicked(std::string name) { clicks.push_back(name); }
  static void reflect(ClassBuilder<FocusClicks>& c) { c.method("Clicked", &FocusClicks::Clicked); }
};
ZD_REGISTER_COMPONENT(FocusClicks);

class Focus : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine->setScreenSize(1280, 720);
    FocusClicks::clicks.clear();
    sink = &object("Sink").addComponent<FocusClicks>();
    // What a test feeds lands in the next frame's input phase, where a backend's events do.
    engine->addWork(Engine::Phase::Input, [this] {
      auto due = std::move(feed);
      feed.clear();
      for (auto& f : due) f();
    });
  }
  void then(std::function<void()> f) { feed.push_back(std::move(f)); }
  void padHeld(PadButton b, bool down) {
    then([=, this] { engine->input.padButton(b, down); });
    frames(1);
  }
  void keyHeld(int code, bool down) {
    then([=, this] { down ? engine->input.keyDown(code) : engine->input.keyUp(code); });
    frames(1);
  }
  GameObject& rect(const std::string& name, Vec2 offset, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = object(name, parent);
    o.transform().setLocalPosition({offset.x, offset.y, 0});
    o.addComponent<RectTransform>().size = size;
    return o;
  }
  Button& button(const std::string& name, Vec2 offset, const std::string& focus = "", GameObject* parent = nullptr) {
    Button& b = rect(name, offset, {120, 80}, parent).addComponent<Button>();
    ButtonAction a;
    a.target = sink;
    a.methodName = "Clicked";
    a.arg = name;
    a.method = Registry::get().find(std::type_index(typeid(FocusClicks)))->method("Clicked");
    b.onClick.push_back(a);
    b.focus = focus;
    return b;
  }
  // A pad button or a key pressed for one frame and let go on the next.
  void pad(PadButton b) {
    padHeld(b, true);
    padHeld(b, false);
  }
  void key(int code) {
    keyHeld(code, true);
    keyHeld(code, false);
  }
  std::string focused() {
    GameObject* f = engine->focus.focused();
    return f ? f->name : "";
  }

  FocusClicks* sink = nullptr;
  std::vector<std::function<void()>> feed;
};

// A 3 × 3 keypad of buttons 200 px apart, "5" in the middle, and one far off at the top right.
class FocusGrid : public Focus {
 protected:
  void SetUp() override {
    Focus::SetUp();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        button(std::to_string(row * 3 + col + 1), {float(col - 1) * 200, float(1 - row) * 200},
               row == 1 && col == 1 ? "first" : "");
    button("Corner", {560, 300});
  }
};

}  // namespace

TEST_F(FocusGrid, ArrowsAndTheDpadMoveToTheNearestButtonThatWay) {
  using D = UiFocus::Direction;
  const struct {
    const char* from;
    D d;
    const char* to;
  } cases[] = {
      {"5", D::Up, "2"},         {"5", D::Down, "8"}, {"5", D::Left, "4"}, {"5", D::Right, "6"},
      {"1", D::Up, "1"},         {"1", D::Left, "1"}, {"9", D::Down, "9"},  // nothing that way: it stays
      {"2", D::Up, "2"},                                                    // the corner is up, but much further aside
      {"3", D::Right, "Corner"},                                            // far, but the only one that way
      {"Corner", D::Left, "3"},                                             // the nearest of those to its left
      {"Corner", D::Down, "6"},                                             // nothing straight below: the nearest down and aside
      {"7", D::Right, "8"},                                                 // straight ahead before the diagonal
      {"4", D::Up, "1"},         {"6", D::Down, "9"},
  };
  frames(1);
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::to_string(int(c.d)));
    engine->focus.focusOn(*engine->world.find(c.from));
    engine->focus.move(c.d);
    EXPECT_EQ(focused(), c.to);
  }
}

TEST_F(Focus, ARowIsFollowedBeforeANearerButtonBelowIt) {
  button("A", {-300, 0});
  button("B", {300, 0});
  button("Below", {-150, -110});  // nearer to A than B is, but not in A's row
  frames(1);
  engine->focus.focusOn(*engine->world.find("A"));
  engine->focus.move(UiFocus::Direction::Right);
  EXPECT_EQ(focused(), "B");
}

TEST_F(FocusGrid, TheDefaultIsTheFirstMarkedThenTheFirstDrawn) {
  frames(1);
  EXPECT_EQ(focused(), "5");
  GameObject* five = engine->world.find("5");
  five->setActive(false);
  EXPECT_EQ(focused(), "1") << "no default left: the first button drawn";
  five->setActive(true);
  EXPECT_EQ(focused(), "1") << "a focus that can stay, stays";
}

TEST_F(FocusGrid, KeysAndThePadDriveItAndPressWithTheirOwnPointer) {
  frames(1);
  key(Key::Up);
  EXPECT_EQ(focused(), "2");
  pad(PadButton::DpadRight);
  EXPECT_EQ(focused(), "3");
  then([this] { engine->input.padAxis(PadAxis::LeftY, 0.9f); });  // the stick down: one step, however long it is held
  frames(3);
  EXPECT_EQ(focused(), "6");
  then([this] { engine->input.padAxis(PadAxis::LeftY, 0); });
  frames(1);
  EXPECT_TRUE(FocusClicks::clicks.empty()) << "moving presses nothing";

  // A held shows the button pressed; the click comes with the release, as a finger's does.
  padHeld(PadButton::A, true);
  EXPECT_TRUE(engine->world.find("6")->getComponent<Button>()->pressed());
  EXPECT_TRUE(FocusClicks::clicks.empty());
  padHeld(PadButton::A, false);
  key(Key::Enter);
  key(Key::Space);
  EXPECT_EQ(FocusClicks::clicks, (std::vector<std::string>{"6", "6", "6"}));
}

TEST_F(FocusGrid, TheHighlightShowsOnceAKeyIsUsedAndGoesWithAFinger) {
  frames(1);
  EXPECT_FALSE(engine->focus.shown());
  key(Key::Down);
  EXPECT_TRUE(engine->focus.shown());
  then([this] {
    engine->pointers.pointerDown(0, {10, 10});
    engine->pointers.pointerUp(0, {10, 10});
  });
  frames(1);
  EXPECT_FALSE(engine->focus.shown());
  pad(PadButton::A);
  EXPECT_TRUE(engine->focus.shown());
}

TEST_F(Focus, APanelOnTopTakesTheFocusAndBackAndEscapeCloseIt) {
  button("Play", {0, -250}, "first");
  button("Settings", {-400, -250});
  GameObject& panel = rect("Panel", {0, 0}, {1280, 720});  // catches every tap beneath it
  button("Sound", {0, 100}, "", &panel);
  button("Close", {0, -100}, "back", &panel);
  frames(1);
  EXPECT_EQ(focused(), "Sound") << "the panel's first button; Play lies beneath it";
  key(Key::Left);
  EXPECT_EQ(focused(), "Sound") << "buttons beneath the panel are out of reach";

  keyHeld(Key::Escape, true);
  EXPECT_FALSE(engine->input.getKeyDown(Key::Escape)) << "the panel took the escape key";
  keyHeld(Key::Escape, false);
  EXPECT_EQ(FocusClicks::clicks, (std::vector<std::string>{"Close"}));
  pad(PadButton::B);
  EXPECT_EQ(FocusClicks::clicks, (std::vector<std::string>{"Close", "Close"}));
  padHeld(PadButton::Start, true);
  EXPECT_FALSE(engine->input.getKeyDown(Key::Escape)) << "Start is escape, and the panel took it";
  padHeld(PadButton::Start, false);
  EXPECT_EQ(FocusClicks::clicks, (std::vector<std::string>{"Close", "Close", "Close"}));

  panel.setActive(false);
  EXPECT_EQ(focused(), "Play");
  // Nothing to close: B and escape are the game's escape key, Start too.
  padHeld(PadButton::B, true);
  EXPECT_TRUE(engine->input.getKeyDown(Key::Escape));
  padHeld(PadButton::B, false);
  EXPECT_FALSE(engine->input.getKey(Key::Escape));
  padHeld(PadButton::Start, true);
  EXPECT_TRUE(engine->input.getKeyDown(Key::Escape));
  padHeld(PadButton::Start, false);
  EXPECT_EQ(FocusClicks::clicks.size(), 3u);
}

TEST_F(Focus, WhileGameControlsShowTheArrowsDriveAndOnlyADefaultButtonTakesA) {
  GameObject& gas = rect("Gas", {500, -250}, {150, 150});
  gas.addComponent<Button>().onDown.push_back({});  // a hold button: game controls are on screen
  button("Pause", {560, 300});
  Button& drive = button("Drive", {0, -250}, "first");
  drive.gameObject().setActive(false);
  frames(1);
  EXPECT_EQ(focused(), "") << "walking: A has nothing to press";
  pad(PadButton::A);
  EXPECT_TRUE(FocusClicks::clicks.empty());

  drive.gameObject().setActive(true);  // in a car's zone
  EXPECT_EQ(focused(), "Drive");
  key(Key::Up);
  EXPECT_EQ(focused(), "Drive") << "the arrows walk";
  pad(PadButton::A);
  EXPECT_EQ(FocusClicks::clicks, (std::vector<std::string>{"Drive"}));
}

TEST_F(Focus, ButtonsShrunkAwayOrMarkedNoneAreNeverFocused) {
  button("Shrunk", {0, 0}, "first").transform().setLocalScale({0, 0, 1});
  button("Hidden", {200, 0}, "none");
  button("Plain", {-200, 0});
  frames(1);
  EXPECT_EQ(focused(), "Plain");
  key(Key::Right);
  EXPECT_EQ(focused(), "Plain");
}

TEST_F(FocusGrid, TheFocusedButtonIsDrawnWithARingUnderIt) {
  frames(1);
  GameObject* five = engine->focus.focused();
  ASSERT_NE(five, nullptr);
  five->addComponent<Image>();
  SceneRenderer renderer;
  auto rings = [&](const GameObject* highlighted) {
    std::vector<UiImage> found;
    for (const UiItem& item : renderer.build(engine->world, engine->pointers, {1280, 720}, highlighted).ui)
      if (auto* i = std::get_if<UiImage>(&item); i && i->color == SceneRenderer::kHighlight) found.push_back(*i);
    return found;
  };
  EXPECT_TRUE(rings(nullptr).empty());
  auto drawn = rings(five);
  ASSERT_EQ(drawn.size(), 1u);
  // 120 × 80 at the centre, and 6 px more on every side.
  EXPECT_FLOAT_EQ(drawn[0].rect.x, 640 - 60 - 6);
  EXPECT_FLOAT_EQ(drawn[0].rect.y, 360 - 40 - 6);
  EXPECT_FLOAT_EQ(drawn[0].rect.width, 132);
  const auto& ui = renderer.frame().ui;
  auto ring = std::find_if(ui.begin(), ui.end(), [](const UiItem& i) {
    auto* img = std::get_if<UiImage>(&i);
    return img && img->color == SceneRenderer::kHighlight;
  });
  ASSERT_NE(ring + 1, ui.end());
  EXPECT_NE(std::get<UiImage>(*(ring + 1)).color, SceneRenderer::kHighlight) << "the button's own image lies on the ring";
}

namespace {

// The shipped screens, settled after their entrance animations.
class ScreenFocus : public Focus {
 protected:
  void open(const std::string& scene) {
    makeEngine(ZDRIVE_CONTENT_DIR);
    engine->setScreenSize(1280, 720);
    engine->addWork(Engine::Phase::Input, [this] {
      auto due = std::move(feed);
      feed.clear();
      for (auto& f : due) f();
    });
    engine->start(scene);
    frames(240);
  }
};

}  // namespace

TEST_F(ScreenFocus, EachScreenHasItsDefaultAndTheArrowsGoWhereThePlayerLooks) {
  const struct {
    const char* scene;
    const char* panel;  // a MenuPanels handler opening a panel first, or ""
    const char* start;
    std::vector<std::pair<int, const char*>> steps;  // key, then the focus after it
  } cases[] = {
      {"Menu", "", "Play", {{Key::Left, "Settings"}, {Key::Up, "Characters"}, {Key::Right, "Play"}, {Key::Up, "More"}}},
      {"Menu",
       "Settings",
       "SoundButton",
       {{Key::Right, "VibrationButton"},
        {Key::Left, "SoundButton"},
        {Key::Down, "SettingsMore"},
        {Key::Down, "SettingsHome"},  // nearer the straight line down than the wide language button
        {Key::Up, "LanguageButton"},
        {Key::Up, "GhostButton"},  // the middle of the row below the switches
        {Key::Right, "QualityButton"}}},
      {"Menu",
       "Characters",
       "bike1",
       {{Key::Left, "LeftArrow"}, {Key::Right, "bike1"}, {Key::Right, "RightArrow"}, {Key::Up, "CloseButton"}}},
      {"Win", "", "Next", {{Key::Left, "Home"}, {Key::Right, "Next"}, {Key::Right, "More"}, {Key::Right, "More"}}},
      {"Fail", "", "Retry", {{Key::Right, "More"}, {Key::Left, "Retry"}}},
      {"LevelSelection", "", "Level1", {{Key::Right, "Level2"}, {Key::Right, "Level3"}, {Key::Up, "Back"}}},
      {"ControlSelection",
       "",
       "Go",
       {{Key::Up, "AutoChoice"},
        {Key::Left, "ButtonsChoice"},
        {Key::Right, "AutoChoice"},
        {Key::Right, "LeftHandedChoice"},
        {Key::Down, "LeftHandedChoice"},  // GO is far aside
        {Key::Left, "AutoChoice"},
        {Key::Down, "Go"}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.panel);
    open(c.scene);
    if (*c.panel) {
      ASSERT_TRUE(engine->callMethod("MenuPanels", c.panel));
      frames(240);
    }
    EXPECT_EQ(focused(), c.start);
    for (auto& [k, want] : c.steps) {
      key(k);
      EXPECT_EQ(focused(), want);
    }
  }
}

TEST_F(ScreenFocus, InALevelAPausePutsResumeInFocusAndBClosesThePopup) {
  open("Level1");
  EXPECT_EQ(focused(), "") << "walking: the arrows walk";
  pad(PadButton::Start);
  EXPECT_EQ(focused(), "Resume");
  key(Key::Down);
  EXPECT_EQ(focused(), "Retry");
  key(Key::Escape);  // nothing to close: escape resumes, as it always did
  EXPECT_EQ(engine->clock.timeScale(), 1);

  ASSERT_TRUE(engine->callMethod("plusbtnaction", "Plusbtn"));
  frames(60);
  EXPECT_EQ(focused(), "WatchVideo") << "the popup's first button";
  pad(PadButton::B);
  frames(60);
  EXPECT_FALSE(engine->world.find("TopUpPopup")) << "closed";
  EXPECT_EQ(engine->clock.timeScale(), 1) << "and the level under it did not pause";
}
