// Instances left out before the GPU sees them: outside the view, beyond the fog; and what must
// not be left out: a caster outside the view whose shadow falls into it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMatrices.h"
#include "platform/render/Renderer.h"
#include "platform/render/ViewVolume.h"
#include "platform/render/Window.h"

using namespace zd;

namespace {

Mat4 at(Vec3 p, float scale) { return glm::scale(glm::translate(Mat4(1), p), Vec3(scale)); }

}  // namespace

TEST(RenderCulling, ViewVolumeKeepsWhatTheViewCanSee) {
  RenderCamera camera;  // at (0, 2, -10) looking along +Z, 60° high, 0.1 .. 500 m
  const ViewVolume view(CameraMatrices::of(camera, 16.0f / 9).viewProjection);
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool kept;
  };
  const Case cases[] = {
      {"straight ahead", {0, 2, 10}, 1, true},
      {"behind the camera", {0, 2, -12}, 1, false},
      {"behind, but big enough to reach past the near plane", {0, 2, -12}, 2.5f, true},
      {"far to the right", {100, 2, 10}, 1, false},
      {"just past the right edge, its rim inside", {0.5f + 20 * 0.5774f * 16 / 9, 2, 10}, 1, true},
      {"above the top edge", {0, 2 + 20 * 0.5774f + 3, 10}, 1, false},
      {"past the far plane", {0, 2, 600}, 5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(view.touchesSphere(c.centre, c.radius), c.kept) << c.what;
}

TEST(RenderCulling, LeavesOutTheUnseenButKeepsShadowsFromOutsideTheView) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY; run under xvfb-run to draw real pixels";
  WindowOptions options;
  options.hidden = true;
  options.width = 320;
  options.height = 240;
  options.msaaSamples = 0;
  std::string error;
  auto window = Window::open(options, error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = Renderer::create({}, error);
  ASSERT_NE(renderer, nullptr) << error;
  const glm::ivec2 size{320, 240};

  RenderFrame frame;
  frame.camera.position = {0, 2, -8};
  frame.lighting.fogStart = 100;
  frame.lighting.fogEnd = 160;
  frame.instances.push_back({MeshKind::Plane, at({0, 0, 20}, 8), {0.2f, 0.7f, 0.2f, 1}, true});  // the ground casts nothing
  frame.instances.push_back({MeshKind::Box, at({0, 1, -20}, 1), {0.9f, 0.1f, 0.1f, 1}});         // behind the camera
  frame.instances.push_back({MeshKind::Box, at({0, 5, 400}, 4), {0.9f, 0.1f, 0.1f, 1}});         // beyond the fog
  // High above the top edge of the view: unseen, but the sun throws its shadow onto the ground in view.
  const Vec3 caster{3, 12, 0};
  frame.instances.push_back({MeshKind::Box, at(caster, 2), {0.9f, 0.1f, 0.1f, 1}});

  auto groundAtShadow = [&] {
    renderer->render(frame, size);
    Vec3 sun = glm::normalize(frame.lighting.sunDirection);
    Vec3 spot = caster + sun * (caster.y / -sun.y);
    Vec3 px = CameraMatrices::of(frame.camera, 320.0f / 240).toScreen(spot, 320, 240);
    EXPECT_GT(px.z, 0);
    PixelImage image = renderer->readPixels(size);
    const std::uint8_t* p = &image.pixels[(static_cast<size_t>(px.y) * 320 + static_cast<size_t>(px.x)) * 4];
    return static_cast<int>(p[1]);
  };
  int shaded = groundAtShadow();
  const RenderStats& stats = renderer->lastFrameStats();
  EXPECT_EQ(stats.instances, 1) << "only the ground is on screen";
  EXPECT_EQ(stats.culled, 3);
  // Sky, the ground's colour pass, and the shadow pass of the caster alone.
  EXPECT_EQ(stats.drawCalls, 1 + 1 + 1);

  frame.instances.back().castsShadow = false;
  int lit = groundAtShadow();
  EXPECT_LT(shaded, lit * 0.8f) << "the unseen box still shadows the ground";
}
