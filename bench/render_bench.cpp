// Frame cost of the renderer: a level-sized frame (about 500 instances, 30 UI items) drawn
// off-screen at 1280 x 720, waiting for the GPU each frame. Needs a display: run under
// xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/render_bench
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/UiMeshBuilder.h"
#include "platform/render/Window.h"

using namespace zd;

namespace {

// The product applies right to left: scale first, then yaw about the up axis, then the move. Size
// therefore stays along the shape's own axes and the position is never scaled or turned.
Mat4 place(Vec3 position, float yaw, Vec3 scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(angleAxis(yaw, kUp)) * glm::scale(Mat4(1.0f), scale);
}

RenderFrame levelFrame(float width, float height) {
  RenderFrame f;
  f.camera.position = {0, 5, -10};
  f.camera.rotation = lookRotation(Vec3(0, -4, 12));
  f.instances.push_back({MeshKind::Plane, place({0, 0, 100}, 0, {20, 1, 30}), {0.42f, 0.66f, 0.32f, 1}, false});
  f.instances.push_back({MeshKind::Box, place({0, 0.02f, 100}, 0, {8, 0.04f, 300}), {0.33f, 0.34f, 0.37f, 1}, false});
  for (int i = 0; i < 60; ++i) {  // trees: 180 instances
    Vec3 at{(i % 2 ? 1.0f : -1.0f) * (7.0f + static_cast<float>(i % 5)), 0, static_cast<float>(i) * 3.0f};
    f.instances.push_back({MeshKind::Cylinder, place(at + Vec3(0, 1, 0), 0, {0.35f, 1, 0.35f}), {0.45f, 0.3f, 0.18f, 1}});
    f.instances.push_back({MeshKind::Sphere, place(at + Vec3(0, 2.6f, 0), 0, Vec3(2.2f)), {0.3f, 0.62f, 0.25f, 1}});
    f.instances.push_back({MeshKind::Sphere, place(at + Vec3(0, 3.5f, 0), 0, Vec3(1.5f)), {0.36f, 0.7f, 0.28f, 1}});
  }
  for (int i = 0; i < 20; ++i) {  // cars: 100 instances
    Mat4 root = place({(i % 2 ? 1.9f : -1.9f), 0, static_cast<float>(i) * 9.0f}, i % 2 ? 0.0f : 180.0f, Vec3(1));
    f.instances.push_back({MeshKind::CarBody, root * place({0, 0.95f, 0}, 0, {1.8f, 1.3f, 4}), {0.86f, 0.16f, 0.14f, 1}});
    for (float x : {-0.82f, 0.82f})
      for (float z : {-1.3f, 1.35f})
        f.instances.push_back({MeshKind::Wheel, root * place({x, 0.36f, z}, 0, Vec3(0.72f)), {0.78f, 0.78f, 0.8f, 1}});
  }
  for (int i = 0; i < 20; ++i) {  // zombies: 120 instances
    Mat4 root = place({(i % 3) * 2.0f - 2.0f, 0, 5.0f + static_cast<float>(i) * 6.0f}, static_cast<float>(i) * 40, Vec3(1));
    Color skin{0.55f, 0.72f, 0.5f, 1}, shirt{0.35f, 0.4f, 0.3f, 1};
    f.instances.push_back({MeshKind::CharacterTorso, root * place({0, 1.15f, 0}, 0, {0.62f, 0.72f, 0.36f}), shirt});
    f.instances.push_back({MeshKind::CharacterHead, root * place({0, 1.78f, 0}, 0, Vec3(0.48f)), skin});
    for (float side : {-1.0f, 1.0f}) {
      f.instances.push_back({MeshKind::CharacterLimb, root * place({side * 0.42f, 1.15f, 0}, 0, {0.18f, 0.66f, 0.18f}), skin});
      f.instances.push_back({MeshKind::CharacterLimb, root * place({side * 0.16f, 0.4f, 0}, 0, {0.22f, 0.8f, 0.24f}), shirt});
    }
  }
  for (int i = 0; i < 100; ++i)  // crates and coins
    f.instances.push_back(
        {MeshKind::Box, place({(i % 7) - 3.0f, 0.5f, static_cast<float>(i) * 2.5f}, 0, Vec3(0.8f)), {0.82f, 0.55f, 0.3f, 1}});

  for (int i = 0; i < 10; ++i) {  // 30 UI items
    float y = 20 + static_cast<float>(i) * 60;
    f.ui.push_back(UiRect{{20, y, 260, 48}, {0.08f, 0.1f, 0.16f, 0.6f}, 12});
    f.ui.push_back(UiText{{30, y, 240, 48}, "Total:" + std::to_string(2000 + i), 30, {1, 1, 1, 1}});
    f.ui.push_back(UiImage{{width - 300, y + 10, 260, 24},
                           {0.3f, 0.85f, 0.35f, 1},
                           {},
                           i % 2 ? FillMethod::Horizontal : FillMethod::Radial360,
                           0.1f * static_cast<float>(i),
                           10});
  }
  (void)height;
  return f;
}

// Members are destroyed in reverse order, so the renderer goes before the window it draws to. Keep
// window declared first.
struct Offscreen {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string error;
};

// The benchmark function is entered many times, for calibration and for each repetition. The
// static makes the window and renderer once for all of them, and a failure is kept the same way,
// with its message.
Offscreen& offscreen() {
  static Offscreen o = [] {
    Offscreen s;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      s.error = "no DISPLAY: run under xvfb-run to measure the renderer";
      return s;
    }
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    s.window = Window::open(options, s.error);
    // If the window fails to open, the renderer stays null and error keeps the window's reason, so
    // callers need to test only the renderer.
    if (s.window) s.renderer = Renderer::create({}, s.error);
    return s;
  }();
  return o;
}

void BM_RenderLevelFrame(benchmark::State& state) {
  Offscreen& o = offscreen();
  if (!o.renderer) {
    state.SkipWithError(o.error.c_str());
    return;
  }
  glm::ivec2 size = o.window->drawableSize();
  // Built once, outside the timed loop, so the cost of composing the scene is not counted.
  RenderFrame frame = levelFrame(static_cast<float>(size.x), static_cast<float>(size.y));
  for (auto _ : state) {
    o.renderer->render(frame, size);
    glFinish();  // count the GPU's work, not just the submission
  }
  // Read after the loop, these describe the last frame only, which stands for the rest because
  // every iteration draws the same one.
  const RenderStats& stats = o.renderer->lastFrameStats();
  state.counters["instances"] = stats.instances;
  state.counters["ui_items"] = static_cast<double>(frame.ui.size());
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
}
// Wall time is used because the thread may sleep in glFinish while the GPU works, which CPU time
// would miss.
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly(true);

// The same frame with the 3D view drawn at scale_percent of the pixels and stretched under the
// full-resolution UI: what a smaller view saves against what the stretch costs.
void BM_RenderLevelFrameScaled(benchmark::State& state) {
  Offscreen& o = offscreen();
  if (!o.renderer) {
    state.SkipWithError(o.error.c_str());
    return;
  }
  glm::ivec2 size = o.window->drawableSize();
  RenderFrame frame = levelFrame(static_cast<float>(size.x), static_cast<float>(size.y));
  o.renderer->setSceneScale(static_cast<float>(state.range(0)) / 100);
  for (auto _ : state) {
    o.renderer->render(frame, size);
    glFinish();
  }
  o.renderer->setSceneScale(1);
  state.counters["draw_calls"] = o.renderer->lastFrameStats().drawCalls;
}
BENCHMARK(BM_RenderLevelFrameScaled)
    ->ArgNames({"scale_percent"})
    ->Arg(100)
    ->Arg(70)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The CPU side of the UI alone: layout and triangles for 30 items, no GL.
void BM_BuildUi(benchmark::State& state) {
  std::string error;
  static std::unique_ptr<Font> font = Font::loadDefault(error);
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A fixed size takes the place of a window's, so this benchmark runs without a display. Only the
  // frame's UI list is used below.
  RenderFrame frame = levelFrame(1280, 720);
  UiMeshBuilder builder;
  for (auto _ : state) {
    builder.build(frame.ui, *font);
    benchmark::DoNotOptimize(builder.vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(builder.vertices().size());
}
BENCHMARK(BM_BuildUi)->Unit(benchmark::kMicrosecond);

}  // namespace
