// What is drawn between physics steps: bodies and the cameras that follow them move on every
// frame, whatever the frame rate, while their transforms stay where the steps put them.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/DrawInterpolation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"

using namespace zd;

namespace {

// Holds its object at a fixed offset from a target, set each frame as the level's cameras do.
class FrameFollow : public Component {
 public:
  GameObject* target = nullptr;
  Vec3 offset{0, 3, -12};
  void update() override { transform().setPosition(target->transform().position() + offset); }
};

class DrawInterpolationTest : public PhysicsFixture {
 protected:
  static constexpr float kSpeed = 10;  // m/s along +X
  static constexpr glm::ivec2 kScreen{1280, 720};

  void SetUp() override {
    PhysicsFixture::SetUp();
    engine->world.beginBatch();
    car = &object("Car");
    car->transform().setPosition({0, 1, 20});
    auto& rb = car->addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.angularDamping = 0;
    car->addComponent<Collider>().size = {1.8f, 0.8f, 4.2f};
    object("Shell", car).addComponent<MeshRenderer>().shape = MeshKind::CarBody;
    GameObject& post = object("Post");
    post.transform().setPosition({0, 1, 25});
    post.addComponent<MeshRenderer>().shape = MeshKind::Cylinder;
    engine->world.endBatch();
    steps(1);
    car->getComponent<Rigidbody>()->setVelocity({kSpeed, 0, 0});
    sceneRenderer.setInterpolation(&interpolation);
  }

  Camera& camera(bool following) {
    GameObject& o = object("Camera");
    o.transform().setPosition({0, 4, 8});
    auto& c = o.addComponent<Camera>();
    if (following) {
      auto& f = o.addComponent<FrameFollow>();
      f.target = car;
      c.followInDrawing(*car);
    }
    return c;
  }

  // Screen x of the first drawn instance of `mesh` in this frame.
  float drawnScreenX(MeshKind mesh) {
    engine->module<PhysicsModule>()->interpolate(interpolation, engine->clock.stepFraction());
    const RenderFrame& f = sceneRenderer.build(engine->world, engine->pointers, kScreen);
    CameraMatrices m = CameraMatrices::of(f.camera, float(kScreen.x) / float(kScreen.y));
    for (const MeshInstance& i : f.instances)
      if (i.mesh == MeshId(mesh)) return m.toScreen(Vec3(i.model[3]), float(kScreen.x), float(kScreen.y)).x;
    ADD_FAILURE() << "no instance drawn";
    return 0;
  }

  GameObject* car = nullptr;
  DrawInterpolation interpolation;
  SceneRenderer sceneRenderer;
};

TEST_F(DrawInterpolationTest, WhatMovesOnScreenAdvancesEveryFrameBySteadySteps) {
  struct Case {
    const char* view;
    bool following;
    MeshKind moving;  // what moves across the screen
    MeshKind still;   // what stays put on it
  };
  for (const Case& c : {Case{"fixed camera", false, MeshKind::CarBody, MeshKind::Cylinder},
                        Case{"camera following the car", true, MeshKind::Cylinder, MeshKind::CarBody}}) {
    for (int rate : {60, 90, 120}) {
      SCOPED_TRACE(std::string(c.view) + " at " + std::to_string(rate) + " Hz");
      SetUp();
      camera(c.following);
      double dt = 1.0 / rate;
      frames(3, dt);
      float moving = drawnScreenX(c.moving), still = drawnScreenX(c.still), firstStep = 0;
      for (int frame = 0; frame < rate; ++frame) {
        Vec3 placed = car->transform().position();
        frames(1, dt);
        float nowMoving = drawnScreenX(c.moving), nowStill = drawnScreenX(c.still);
        float step = nowMoving - moving;
        if (frame == 0) firstStep = step;
        EXPECT_GT(std::abs(step), 1.0f) << "frame " << frame << " repeats the last one";
        EXPECT_NEAR(step, firstStep, std::abs(firstStep) * 0.02f) << "frame " << frame;
        EXPECT_NEAR(nowStill, still, 0.05f) << "frame " << frame;
        moving = nowMoving;
        // The transform moves only when a step runs, and then a whole step's way.
        float moved = car->transform().position().x - placed.x;
        EXPECT_TRUE(std::abs(moved) < 1e-4f || std::abs(moved - kSpeed / 50) < 1e-3f) << moved;
      }
      TearDown();
    }
  }
}

TEST_F(DrawInterpolationTest, ABodyTheGameMovesAfterTheStepIsDrawnWhereItIs) {
  camera(false);
  frames(4, 1.0 / 60);
  car->transform().setPosition({-30, 1, 20});  // a respawn between the step and the drawing
  engine->module<PhysicsModule>()->interpolate(interpolation, 0.5);
  EXPECT_EQ(interpolation.correctionOf(*car), nullptr);
  const RenderFrame& f = sceneRenderer.build(engine->world, engine->pointers, kScreen);
  for (const MeshInstance& i : f.instances)
    if (i.mesh == MeshId(MeshKind::CarBody)) {
      EXPECT_NEAR(i.model[3].x, -30.0f, 1e-4f);
    }
}

}  // namespace
