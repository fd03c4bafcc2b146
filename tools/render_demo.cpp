// Renders a sample frame (a sunny road, cars, trees, a character and some UI) to a PNG,
// off-screen: render_demo out.png [width height]. Without a display, run it under xvfb-run (or SDL
// falls back to its offscreen EGL driver where that works).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace zd;

namespace {

Mat4 place(Vec3 position, float yawDegrees, Vec3 scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(angleAxis(yawDegrees, kUp)) * glm::scale(Mat4(1.0f), scale);
}

void add(RenderFrame& frame, MeshId mesh, const Mat4& model, Color color, bool castsShadow = true) {
  frame.instances.push_back({mesh, model, color, castsShadow});
}

void addCar(RenderFrame& frame, Vec3 at, float yaw, Color paint) {
  Mat4 root = place(at, yaw, Vec3(1));
  // The root has scale 1, so part sizes and offsets are in scene units and the body's scale
  // doesn't reach the wheels.
  add(frame, MeshKind::CarBody, root * place({0, 0.95f, 0}, 0, {1.8f, 1.3f, 4.0f}), paint);
  for (float x : {-0.82f, 0.82f})
    for (float z : {-1.3f, 1.35f})
      add(frame, MeshKind::Wheel, root * place({x, 0.36f, z}, 0, Vec3(0.72f)), {0.78f, 0.78f, 0.8f, 1});
}

void addTree(RenderFrame& frame, Vec3 at, float size) {
  add(frame, MeshKind::Cylinder, place(at + Vec3(0, 1.0f * size, 0), 0, Vec3(0.35f, 1.0f, 0.35f) * size),
      {0.45f, 0.30f, 0.18f, 1});
  add(frame, MeshKind::Sphere, place(at + Vec3(0, 2.6f * size, 0), 20, Vec3(2.2f, 2.0f, 2.2f) * size), {0.30f, 0.62f, 0.25f, 1});
  add(frame, MeshKind::Sphere, place(at + Vec3(0, 3.5f * size, 0), 50, Vec3(1.5f) * size), {0.36f, 0.70f, 0.28f, 1});
}

void addCharacter(RenderFrame& frame, Vec3 at, float yaw, Color shirt, Color skin) {
  Mat4 root = place(at, yaw, Vec3(1));
  const Color trousers{0.22f, 0.26f, 0.42f, 1};
  add(frame, MeshKind::CharacterTorso, root * place({0, 1.15f, 0}, 0, {0.62f, 0.72f, 0.36f}), shirt);
  add(frame, MeshKind::CharacterHead, root * place({0, 1.78f, 0}, 0, Vec3(0.48f)), skin);
  for (float side : {-1.0f, 1.0f}) {
    Mat4 arm = root * glm::translate(Mat4(1.0f), {side * 0.42f, 1.45f, 0}) * glm::mat4_cast(angleAxis(side * 12.0f, kForward)) *
               place({0, -0.3f, 0}, 0, {0.18f, 0.66f, 0.18f});
    add(frame, MeshKind::CharacterLimb, arm, shirt);
    add(frame, MeshKind::CharacterLimb, root * place({side * 0.16f, 0.4f, 0}, 0, {0.22f, 0.8f, 0.24f}), trousers);
  }
}

RenderFrame sampleFrame(float width, float height) {
  RenderFrame frame;
  Vec3 eye{2.5f, 4.2f, -9.0f};
  frame.camera.position = eye;
  frame.camera.rotation = lookRotation(Vec3(0, 1.2f, 8.0f) - eye);
  frame.camera.verticalFov = 55;

  add(frame, MeshKind::Plane, place({0, 0, 150}, 0, {30, 1, 40}), {0.42f, 0.66f, 0.32f, 1}, false);
  add(frame, MeshKind::Box, place({0, 0.02f, 150}, 0, {8, 0.04f, 400}), {0.33f, 0.34f, 0.37f, 1}, false);
  for (float side : {-1.0f, 1.0f})
    add(frame, MeshKind::Box, place({side * 4.25f, 0.06f, 150}, 0, {0.5f, 0.12f, 400}), {0.86f, 0.84f, 0.78f, 1});
  for (float z = -12; z < 300; z += 9)
    add(frame, MeshKind::Box, place({0, 0.045f, z}, 0, {0.22f, 0.02f, 3.5f}), {0.97f, 0.95f, 0.88f, 1}, false);

  addCar(frame, {1.8f, 0, 2}, 0, {0.86f, 0.16f, 0.14f, 1});
  addCar(frame, {-1.9f, 0, 14}, 180, {0.17f, 0.42f, 0.85f, 1});
  addCar(frame, {1.9f, 0, 26}, 0, {0.98f, 0.75f, 0.12f, 1});
  addCar(frame, {-1.8f, 0, 45}, 180, {0.95f, 0.95f, 0.95f, 1});

  for (int i = 0; i < 24; ++i) {
    float z = -6.0f + static_cast<float>(i) * 7.5f;
    float jitter = static_cast<float>((i * 37) % 11) / 11.0f;
    addTree(frame, {-7.5f - jitter * 3, 0, z}, 0.9f + 0.3f * jitter);
    addTree(frame, {8.0f + jitter * 2.5f, 0, z + 3.5f}, 1.1f - 0.25f * jitter);
  }
  // The roadside garage: a block with a dark door.
  add(frame, MeshKind::Box, place({-10, 2, 22}, 0, {6, 4, 8}), {0.93f, 0.86f, 0.70f, 1});
  add(frame, MeshKind::Box, place({-10, 4.2f, 22}, 0, {6.6f, 0.4f, 8.6f}), {0.75f, 0.25f, 0.2f, 1});
  add(frame, MeshKind::Box, place({-6.95f, 1.3f, 22}, 0, {0.1f, 2.6f, 4}), {0.25f, 0.27f, 0.3f, 1});
  for (int i = 0; i < 4; ++i)
    add(frame, MeshKind::Box,
        place({5.6f, 0.45f, 10.0f + 3.2f * static_cast<float>(i)}, 15.0f * static_cast<float>(i), Vec3(0.9f)),
        {0.82f, 0.55f, 0.30f, 1});

  addCharacter(frame, {4.8f, 0.1f, -1.5f}, -30, {0.95f, 0.45f, 0.15f, 1}, {0.95f, 0.78f, 0.62f, 1});
  addCharacter(frame, {-5.0f, 0.0f, 8.0f}, 150, {0.35f, 0.55f, 0.30f, 1}, {0.55f, 0.72f, 0.50f, 1});

  // UI: a coin panel, a health bar, a timer dial and two buttons.
  const Color panel{0.08f, 0.10f, 0.16f, 0.6f};
  frame.ui.push_back(UiRect{{24, 20, 300, 64}, panel, 18});
  frame.ui.push_back(UiRect{{40, 36, 32, 32}, {0.98f, 0.80f, 0.15f, 1}, 16});
  frame.ui.push_back(UiText{{84, 20, 230, 64}, "Total:2000", 38, {1, 1, 1, 1}, TextAlign::Left});
  frame.ui.push_back(UiRect{{width - 344, 30, 320, 34}, panel, 17});
  frame.ui.push_back(UiImage{{width - 338, 36, 308, 22}, {0.30f, 0.85f, 0.35f, 1}, {}, FillMethod::Horizontal, 0.7f, 11});
  frame.ui.push_back(UiText{{width - 344, 70, 320, 30}, "Health", 24, {1, 1, 1, 0.95f}, TextAlign::Right});
  frame.ui.push_back(UiRect{{width / 2 - 40, 24, 80, 80}, panel, 40});
  frame.ui.push_back(UiImage{{width / 2 - 32, 32, 64, 64}, {1.0f, 0.55f, 0.15f, 1}, {}, FillMethod::Radial360, 0.62f, 32});
  frame.ui.push_back(UiRect{{40, height - 130, 220, 90}, {0.15f, 0.55f, 0.95f, 0.92f}, 24});
  frame.ui.push_back(UiText{{40, height - 130, 220, 90}, "BOARD", 40, {1, 1, 1, 1}, TextAlign::Center});
  frame.ui.push_back(UiRect{{width - 260, height - 130, 220, 90}, {0.95f, 0.35f, 0.25f, 0.92f}, 24});
  frame.ui.push_back(UiText{{width - 260, height - 130, 220, 90}, "BUY 500", 40, {1, 1, 1, 1}, TextAlign::Center});
  return frame;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: render_demo out.png [width height]\n");
    return 2;
  }
  WindowOptions options;
  options.hidden = true;
  if (argc == 4) {
    options.width = std::atoi(argv[2]);
    options.height = std::atoi(argv[3]);
  }
  std::string error;
  auto window = Window::open(options, error);
  if (!window) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  auto renderer = Renderer::create({}, error);
  if (!renderer) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  glm::ivec2 size = window->drawableSize();
  RenderFrame frame = sampleFrame(static_cast<float>(size.x), static_cast<float>(size.y));
  renderer->render(frame, size);
  PixelImage image = renderer->readPixels(size);
  if (!image.savePng(argv[1], error)) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  const RenderStats& stats = renderer->lastFrameStats();
  std::printf("%s: %dx%d, %d instances, %d triangles, %d draw calls\n", argv[1], size.x, size.y, stats.instances, stats.triangles,
              stats.drawCalls);
  return 0;
}
