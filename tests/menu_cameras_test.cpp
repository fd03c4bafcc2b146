#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/MenuCamera.h"
#include "game/cameras/gameobjectRoate.h"
#include "game/cameras/rotatecamera.h"

using namespace zd;
using game::MenuCamera;

namespace {

constexpr double kDt = 1.0 / 60;

float angleBetween(Quat a, Quat b) { return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }

class MenuCameraTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    MenuCamera::popupShowing = false;
  }
  // The character at (0, 1, 0) and the camera some way off; the camera glides in at rate 1.
  MenuCamera& scene(Vec3 characterEuler = {0, 0, 0}, bool withCharacter = true) {
    if (withCharacter) {
      GameObject& c = object("Charecter");
      c.transform().setLocalPosition({0, 1, 0});
      c.transform().setLocalEulerAngles(characterEuler);
    }
    GameObject& cam = object("Camera");
    cam.transform().setLocalPosition({8, 6, -12});
    auto& mc = cam.addComponent<MenuCamera>();
    mc.speed = 1;
    mc.yOffset = 0.6f;
    return mc;
  }
  Transform& cam() { return named("Camera").transform(); }
  // Signed heading of the camera around the character's vertical axis, degrees.
  float heading() {
    Vec3 d = cam().position() - Vec3(0, 1, 0);
    return glm::degrees(std::atan2(d.x, d.z));
  }
  float headingChange(std::function<void(InputState&)> input = nullptr) {
    float before = heading();
    frameWithInput(std::move(input));
    float d = heading() - before;
    return d > 180 ? d - 360 : d < -180 ? d + 360 : d;
  }
  void intoOrbit() { runUntil(2.0); }
};

}  // namespace

TEST_F(MenuCameraTest, GlidesToTheSpotBehindTheCharacterAndLooksAtIt) {
  struct Case {
    Vec3 characterEuler, goal;
  } cases[] = {
      {{0, 0, 0}, {0, 1.6f, -5}},
      {{0, 180, 0}, {0, 1.6f, -5}},  // the character's heading does not move the spot
      {{20, 45, 0}, {0, 1.6f, -5}},  // nor does its pitch: only a roll would
  };
  for (auto& c : cases) {
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    MenuCamera::popupShowing = false;
    scene(c.characterEuler);
    frames(1);
    // Presses and drags during the glide change nothing.
    frameWithInput([](InputState& in) {
      in.mouseMove({600, 300});
      in.mouseButton(0, true);
    });
    frameWithInput([](InputState& in) { in.mouseMove({900, 100}); });
    frameWithInput([](InputState& in) { in.mouseButton(0, false); });
    runUntil(1.95);
    Vec3 p = cam().position();
    EXPECT_NEAR(p.x, c.goal.x, 1e-3f);
    EXPECT_NEAR(p.y, c.goal.y, 1e-3f);
    EXPECT_NEAR(p.z, c.goal.z, 1e-3f);
    Vec3 toCharacter = glm::normalize(Vec3(0, 1, 0) - p);
    EXPECT_NEAR(glm::dot(cam().forward(), toCharacter), 1, 1e-5f);
    EXPECT_NEAR(cam().right().y, 0, 1e-5f);  // the camera's own roll stays level
  }
}

TEST_F(MenuCameraTest, GlideStepIsSpeedTimesTenTimesFrameTime) {
  MenuCamera& mc = scene();
  mc.speed = 0.3f;
  frames(1);
  Vec3 before = cam().position();
  frames(1);
  Vec3 goal{0, 1.6f, -5};
  Vec3 expected = before + (goal - before) * float(kDt * 0.3 * 10);
  EXPECT_NEAR(glm::distance(cam().position(), expected), 0, 1e-4f);
}

TEST_F(MenuCameraTest, PitchIsClampedEveryFrame) {
  // Without a character the camera neither glides nor orbits, so only the clamp acts.
  struct Case {
    float pitch, after;
  } cases[] = {{20, 20}, {0, 0}, {50, 50}, {70, 50}, {89, 50}, {-10, 50}, {-0.5f, 50}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    scene({}, false);
    cam().setLocalEulerAngles({c.pitch, 30, 0});
    Vec3 place = cam().position();
    frames(3);
    EXPECT_NEAR(cam().localEulerAngles().x, c.after, 1e-3f);
    EXPECT_NEAR(cam().localEulerAngles().y, 30, 1e-3f);
    EXPECT_EQ(cam().position(), place);
  }
}

TEST_F(MenuCameraTest, WithoutTheCharacterItNeverOrbits) {
  scene({}, false);
  cam().setLocalEulerAngles({10, 0, 0});
  runUntil(3);
  frameWithInput([](InputState& in) {
    in.mouseMove({600, 300});
    in.mouseButton(0, true);
  });
  frameWithInput([](InputState& in) { in.mouseMove({700, 300}); });
  frames(2);
  EXPECT_EQ(cam().position(), Vec3(8, 6, -12));
}

TEST_F(MenuCameraTest, IdleSpinTurnsBackwardsBeforeAnyDrag) {
  scene();
  intoOrbit();
  frames(2);
  EXPECT_NEAR(headingChange(), -1.0 * kDt, 1e-4);  // one degree a second
}

TEST_F(MenuCameraTest, HorizontalDragOrbitsWithGainAndDecayThenSpinsTheSameWay) {
  scene();
  intoOrbit();
  frames(2);
  headingChange([](InputState& in) {
    in.mouseMove({600, 300});
    in.mouseButton(0, true);
  });
  headingChange([](InputState& in) { in.mouseMove({620, 300}); });  // 20 px: rate 40, halved to 20
  EXPECT_NEAR(headingChange(), 200 * kDt, 1e-3);
  EXPECT_NEAR(headingChange(), 100 * kDt, 1e-3);
  EXPECT_NEAR(headingChange(), 50 * kDt, 1e-3);
  headingChange([](InputState& in) { in.mouseButton(0, false); });
  EXPECT_NEAR(headingChange(), 1.0 * kDt, 1e-4);  // no coasting: the idle spin takes over at once
}

TEST_F(MenuCameraTest, TinyPointerMovementsOnlyDecay) {
  scene();
  intoOrbit();
  frames(2);
  headingChange([](InputState& in) {
    in.mouseMove({600, 300});
    in.mouseButton(0, true);
  });
  headingChange([](InputState& in) { in.mouseMove({620, 300}); });
  headingChange([](InputState& in) { in.mouseMove({620.005f, 300}); });  // under 0.01 px
  EXPECT_NEAR(headingChange(), 100 * kDt, 1e-3);
}

TEST_F(MenuCameraTest, APressOnTheScreenEdgeStartsNoDrag) {
  for (float x : {0.0f, 1280.0f}) {
    SCOPED_TRACE(x);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    scene();
    intoOrbit();
    frames(2);
    frameWithInput([x](InputState& in) {
      in.mouseMove({x, 300});
      in.mouseButton(0, true);
    });
    frameWithInput([](InputState& in) { in.mouseMove({640, 300}); });
    EXPECT_NEAR(headingChange(), -1.0 * kDt, 1e-4);  // still the idle spin
  }
}

TEST_F(MenuCameraTest, VerticalDragIsLimitedAndOnlyTiltsWithinItsBand) {
  struct Case {
    const char* name;
    float startPitch, dragY, pitchChange;
  } cases[] = {
      {"down, below 30: tilts by the clamped rate", 10, -100, 5 * 10 * float(kDt)},
      {"down, small", 10, -1, 1 * 10 * float(kDt)},
      {"down, at 30 or more: no tilt", 31, -100, 0},
      {"up, above 5: tilts back", 20, 100, -5 * 10 * float(kDt)},
      {"up, at 5 or less: no tilt", 4, 100, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    scene();
    intoOrbit();
    frames(2);
    // Put the camera on the orbit at the wanted pitch, looking at the character.
    Vec3 centre{0, 1, 0};
    Quat look = eulerToRotation({c.startPitch, 0, 0});
    cam().setRotation(look);
    cam().setPosition(centre - look * Vec3(0, 0, 5));
    frameWithInput([](InputState& in) {
      in.mouseMove({600, 300});
      in.mouseButton(0, true);
    });
    frameWithInput([&](InputState& in) { in.mouseMove({600, 300 + c.dragY}); });
    float before = cam().localEulerAngles().x;
    frames(1);
    EXPECT_NEAR(cam().localEulerAngles().x - before, c.pitchChange, 2e-3f);
    EXPECT_NEAR(glm::distance(cam().position(), centre), 5, 1e-3f);  // still on the orbit
  }
}

TEST_F(MenuCameraTest, PopupStopsTheFrameStep) {
  scene();
  intoOrbit();
  frames(2);
  MenuCamera::popupShowing = true;
  EXPECT_EQ(headingChange(), 0);
  MenuCamera::popupShowing = false;
}

TEST_F(SceneFixture, CameraControllerAccumulatesAxesWithAClampedPitch) {
  GameObject& cam = object("Cam");
  auto& cc = object("Look").addComponent<game::CameraController>();
  engine->input.setAxis("Hor", 2);
  engine->input.setAxis("Ver", 1);
  frames(10);  // no Cam yet: the angles still add up
  cc.Cam = &cam;
  frames(1);
  EXPECT_NEAR(cam.transform().localEulerAngles().y, 22, 1e-3f);
  EXPECT_NEAR(cam.transform().localEulerAngles().x, 360 - 11, 1e-3f);
  frames(60);
  EXPECT_NEAR(cam.transform().localEulerAngles().x, 360 - 50, 1e-3f);  // the pitch stops at 50
  EXPECT_NEAR(cam.transform().localEulerAngles().y, 142, 1e-3f);       // the yaw goes on
  engine->input.setAxis("Ver", -3);
  frames(1);
  EXPECT_NEAR(cam.transform().localEulerAngles().x, 360 - 47, 1e-3f);  // back from the bound at once
}

TEST_F(SceneFixture, GameobjectRoateTiltsByTheVerticalPointerMovementWhileHeld) {
  GameObject& o = object("Thing");
  o.transform().setLocalPosition({3, 4, 5});
  o.addComponent<game::gameobjectRoate>();
  frames(1);
  Quat before = o.transform().rotation();
  frameWithInput([](InputState& in) { in.mouseMove({0, 5}); });  // not held: nothing
  EXPECT_EQ(o.transform().rotation(), before);
  frameWithInput([](InputState& in) { in.mouseButton(0, true); });
  frameWithInput([](InputState& in) { in.mouseMove({0, 10}); });  // "Mouse Y" 0.5
  EXPECT_NEAR(angleBetween(o.transform().rotation(), before), 10, 1e-3f);
  EXPECT_NEAR(std::abs((o.transform().rotation() * glm::inverse(before) * kRight).x), 1, 1e-5f);  // about world x
  EXPECT_EQ(o.transform().position(), Vec3(3, 4, 5));
}

TEST_F(SceneFixture, RotatecameraTurnsEachFrameAndRestsAfterFifteenAndAHalfSeconds) {
  GameObject& o = object("Sign");
  o.addComponent<game::rotatecamera>().speed = 2;
  frames(1);
  Quat a = o.transform().rotation();
  frames(1);
  EXPECT_NEAR(angleBetween(a, o.transform().rotation()), 2, 1e-2f);
  runUntil(15.45);
  a = o.transform().rotation();
  frames(1);
  EXPECT_NEAR(angleBetween(a, o.transform().rotation()), 2, 1e-2f);
  runUntil(15.5);
  a = o.transform().rotation();
  frames(120);
  EXPECT_EQ(o.transform().rotation(), a);
}
