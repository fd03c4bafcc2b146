// Frame time of the windowed game at 1280 x 720: one Engine::runFrame with the world turned into
// a frame and drawn, then the buffer swapped and the GPU waited for, as the player's window does.
// Reported per configuration as the median and 99th percentile over 600 frames, with the draw
// calls and instances of the last frame. Needs a display; for Mesa's software renderer run
//   xvfb-run -a -s "-screen 0 1280x720x24 -noreset" ./build/release/bench/window_bench
// (-noreset: each configuration opens a new window, and Xvfb would restart between them).
// Scenes: the menu from the content; a level-sized road (about 450 meshes, a HUD) with a car
// driving down it and the camera following, built here; and "Level1" from the content once it
// exists, driven by its board-and-drive script.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneCatalogue.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {

constexpr int kFrames = 600;

// Drives the bench's car down the road and keeps the camera behind it.
class BenchDriver : public Component {
 public:
  Ref<GameObject> car, camera;
  float speed = 14;  // m/s
  void update() override {
    Transform& c = car->transform();
    c.setPosition(c.position() + Vec3(0, 0, speed * Time::deltaTime()));
    Vec3 eye = c.position() + Vec3(0, 4.5f, -9);
    camera->transform().setPosition(eye);
    camera->transform().lookAt(c.position() + Vec3(0, 1, 4));
  }
  static void reflect(ClassBuilder<BenchDriver>&) {}
};
ZD_REGISTER_COMPONENT(BenchDriver);

GameObject& mesh(World& w, const std::string& name, MeshKind shape, Vec3 at, Vec3 scale, Color color,
                 GameObject* parent = nullptr, float yaw = 0, bool shadows = true) {
  GameObject& o = w.create(name, parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles({0, yaw, 0});
  o.transform().setLocalScale(scale);
  auto& m = o.addComponent<MeshRenderer>();
  m.shape = shape;
  m.color = color;
  m.castShadows = shadows;
  return o;
}

GameObject& car(World& w, const std::string& name, Vec3 at, float yaw, Color paint) {
  GameObject& root = w.create(name);
  root.transform().setPosition(at);
  root.transform().setEulerAngles({0, yaw, 0});
  mesh(w, "Body", MeshKind::CarBody, {0, 0.78f, 0}, {1.9f, 1.05f, 4.2f}, paint, &root);
  for (float x : {-0.9f, 0.9f})
    for (float z : {-1.35f, 1.35f})
      mesh(w, "Wheel", MeshKind::Wheel, {x, 0.38f, z}, {1, 0.76f, 0.76f}, {0.7f, 0.7f, 0.72f, 1}, &root);
  return root;
}

GameObject& ui(World& w, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, GameObject* parent = nullptr) {
  GameObject& o = w.create(name, parent);
  o.transform().setLocalPosition({offset.x, offset.y, 0});
  auto& r = o.addComponent<RectTransform>();
  r.anchor = anchor;
  r.size = size;
  return o;
}

void label(GameObject& o, const std::string& text, float size) {
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = size;
}

// A road level of the game's size, made of the engine's own pieces.
void buildRoad(World& w) {
  w.create("Look").addComponent<Environment>();
  mesh(w, "Ground", MeshKind::Plane, {0, 0, 300}, {40, 1, 70}, {0.42f, 0.66f, 0.32f, 1}, nullptr, 0, false);
  mesh(w, "Road", MeshKind::Box, {0, 0.02f, 300}, {9, 0.04f, 700}, {0.25f, 0.26f, 0.28f, 1}, nullptr, 0, false);
  for (int i = 0; i < 40; ++i)
    mesh(w, "Stripe", MeshKind::Box, {0, 0.05f, i * 12.0f}, {0.25f, 0.02f, 4}, {0.95f, 0.93f, 0.85f, 1}, nullptr, 0, false);
  for (int i = 0; i < 60; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    Vec3 at{side * (9.0f + static_cast<float>(i % 5)), 0, static_cast<float>(i) * 8.0f};
    GameObject& tree = w.create("Tree");
    tree.transform().setPosition(at);
    mesh(w, "Trunk", MeshKind::Cylinder, {0, 1, 0}, {0.35f, 1, 0.35f}, {0.45f, 0.3f, 0.18f, 1}, &tree);
    mesh(w, "Crown", MeshKind::Sphere, {0, 2.6f, 0}, Vec3(2.2f), {0.3f, 0.62f, 0.25f, 1}, &tree);
    mesh(w, "Top", MeshKind::Sphere, {0, 3.5f, 0}, Vec3(1.5f), {0.36f, 0.7f, 0.28f, 1}, &tree);
  }
  GameObject& garage = w.create("Garage");
  garage.transform().setPosition({-12, 0, 20});
  mesh(w, "Floor", MeshKind::Box, {0, 0.02f, 0}, {10, 0.04f, 16}, {0.42f, 0.42f, 0.44f, 1}, &garage);
  mesh(w, "Back", MeshKind::Box, {-5, 2, 0}, {0.3f, 4, 16}, {0.74f, 0.7f, 0.62f, 1}, &garage);
  mesh(w, "Roof", MeshKind::Box, {0, 4.15f, 0}, {10.6f, 0.3f, 16.6f}, {0.55f, 0.2f, 0.16f, 1}, &garage);
  mesh(w, "Sign", MeshKind::Box, {5, 4.9f, 0}, {0.2f, 0.9f, 4.2f}, {0.95f, 0.75f, 0.2f, 1}, &garage);
  const Color paints[] = {{0.8f, 0.15f, 0.12f, 1},
                          {0.15f, 0.4f, 0.85f, 1},
                          {0.98f, 0.75f, 0.12f, 1},
                          {0.95f, 0.95f, 0.95f, 1},
                          {0.2f, 0.2f, 0.22f, 1}};
  for (int i = 0; i < 5; ++i) car(w, "Car" + std::to_string(i + 1), {-10, 0, 13.0f + 3.5f * i}, 90, paints[i]);
  for (int i = 0; i < 30; ++i) {
    GameObject& z = w.create("Zombie");
    z.transform().setPosition({static_cast<float>(i % 3) * 2.5f - 2.5f, 1, 30.0f + static_cast<float>(i) * 12});
    z.transform().setEulerAngles({0, static_cast<float>(i) * 47, 0});
    const Color skin{0.52f, 0.68f, 0.42f, 1}, cloth{0.38f, 0.32f, 0.3f, 1};
    mesh(w, "Head", MeshKind::CharacterHead, {0, 0.72f, 0.06f}, Vec3(0.4f), skin, &z);
    mesh(w, "Torso", MeshKind::CharacterTorso, {0, 0.2f, 0}, {0.6f, 0.66f, 0.34f}, cloth, &z);
    for (float s : {-1.0f, 1.0f}) {
      mesh(w, "Arm", MeshKind::CharacterLimb, {s * 0.38f, 0.3f, 0.3f}, {0.17f, 0.6f, 0.17f}, skin, &z);
      mesh(w, "Leg", MeshKind::CharacterLimb, {s * 0.16f, -0.5f, 0}, {0.22f, 0.72f, 0.22f}, {0.25f, 0.22f, 0.2f, 1}, &z);
    }
  }
  GameObject& driven = car(w, "Player", {2, 0, 0}, 0, {0.9f, 0.3f, 0.1f, 1});
  GameObject& eye = w.create("Camera");
  eye.addComponent<Camera>();
  auto& driver = w.create("Driver").addComponent<BenchDriver>();
  driver.car = &driven;
  driver.camera = &eye;

  // The HUD: coin counter, the pause button and four driving buttons.
  GameObject& canvas = ui(w, "Canvas", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  canvas.getComponent<RectTransform>()->raycastTarget = false;
  GameObject& coins = ui(w, "Coins", {0, 1}, {170, -62}, {280, 84}, &canvas);
  coins.addComponent<Image>().color = {0.05f, 0.07f, 0.12f, 0.85f};
  label(ui(w, "CoinsLabel", {0.5f, 0.5f}, {20, 0}, {200, 64}, &coins), "Level Coins:120", 34);
  label(ui(w, "Pause", {1, 1}, {-70, -62}, {96, 96}, &canvas), "II", 48);
  const char* controls[] = {"<", ">", "GO", "STOP"};
  for (int i = 0; i < 4; ++i) {
    GameObject& b = ui(w, controls[i], {i < 2 ? 0.0f : 1.0f, 0}, {i < 2 ? 110.0f + 190 * i : -110.0f - 190 * (i - 2), 110},
                       {160, 160}, &canvas);
    b.addComponent<Image>().color = {0.1f, 0.12f, 0.18f, 0.6f};
    label(b, controls[i], 44);
  }
}

struct GameWindow {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Engine> engine;
  SceneRenderer scene;
  std::string error;
};

// The player's settings (multisampling and the full shadow filter, both dropped on a software
// rasteriser), or the full look forced on whatever GL this is.
std::unique_ptr<GameWindow> open(bool forceFullLook) {
  auto g = std::make_unique<GameWindow>();
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    g->error = "no DISPLAY: run under xvfb-run";
    return g;
  }
  WindowOptions options;
  options.vsync = false;  // measure the frame, not the display's refresh
  options.msaaOnSoftware = forceFullLook;
  g->window = Window::open(options, g->error);
  if (!g->window) return g;
  RendererOptions renderOptions;
  renderOptions.lighterOnSoftware = !forceFullLook;
  g->renderer = Renderer::create(renderOptions, g->error);
  if (!g->renderer) return g;
  EngineConfig config;
  config.contentDir = ZDRIVE_CONTENT_DIR;
  g->engine = std::make_unique<Engine>(std::move(config));
  Log::setSink([](std::string_view) {});
  glm::ivec2 size = g->window->drawableSize();
  g->engine->setScreenSize(size.x, size.y);
  GameWindow* raw = g.get();
  g->engine->addWork(Engine::Phase::Render, [raw, size] {
    raw->renderer->render(raw->scene.build(raw->engine->world, raw->engine->pointers, size), size);
  });
  return g;
}

double processCpuSeconds() {  // every thread's, the software renderer's workers too
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

void measure(benchmark::State& state, GameWindow& g, const std::string& shotName) {
  std::vector<double> ms;
  ms.reserve(kFrames);
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    g.engine->runFrame(1.0 / 60);
    g.window->swapBuffers();
    glFinish();
    SDL_PumpEvents();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000);
  }
  const double cpuPerFrame = (processCpuSeconds() - cpuBefore) / static_cast<double>(ms.size());
  // ZDRIVE_BENCH_SHOTS=DIR keeps one more frame of each configuration as DIR/NAME.png, to see
  // what the tier being measured looks like.
  if (const char* dir = std::getenv("ZDRIVE_BENCH_SHOTS"); dir && *dir) {
    g.engine->runFrame(1.0 / 60);
    std::string error;
    if (!g.renderer->readPixels(g.window->drawableSize()).savePng(std::string(dir) + "/" + shotName + ".png", error))
      state.SkipWithError(error.c_str());
    g.window->swapBuffers();
  }
  std::sort(ms.begin(), ms.end());
  auto percentile = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<size_t>(p * (ms.size() - 1) + 0.5))]; };
  const RenderStats& stats = g.renderer->lastFrameStats();
  state.counters["median_ms"] = percentile(0.5);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["cpu_ms_all_threads"] = cpuPerFrame * 1000;
  state.counters["msaa"] = g.window->msaaSamples();
  state.counters["shadow_map"] = g.renderer->shadowMapSize();
  state.counters["culled"] = stats.culled;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  state.counters["shadow_casters"] = stats.shadowCasters;
}

void run(benchmark::State& state, const std::string& scene) {
  auto g = open(state.range(0) != 0);
  if (!g->engine) {
    state.SkipWithError(g->error.c_str());
    return;
  }
  if (scene.empty()) {
    buildRoad(g->engine->world);
  } else {
    SceneCatalogue catalogue(std::filesystem::path(ZDRIVE_CONTENT_DIR) / "scenes");
    if (!catalogue.contains(scene)) {
      state.SkipWithError(("no " + scene + " scene in the content yet").c_str());
      return;
    }
    g->engine->start(scene);
  }
  // A level is driven by the board-and-drive script (every level's garage and road start alike):
  // on foot to the garage, into car 1, out onto the road with the accelerator held. The measured frames start once the
  // car is moving.
  std::optional<InputScript> script;
  int warmUp = 30;  // past the first frames' wake-ups
  auto drive = std::filesystem::path(ZDRIVE_TEST_DIR) / "scripts" / "level1_board_and_drive.txt";
  if (scene.rfind("Level", 0) == 0 && std::filesystem::exists(drive)) {
    script = InputScript::load(drive);
    warmUp = 4 * 60;
    g->engine->addWork(Engine::Phase::Input, [&] { script->feed(*g->engine, double(g->engine->clock.frame()) / 60); });
  }
  for (int f = 0; f < warmUp; ++f) g->engine->runFrame(1.0 / 60);
  measure(state, *g, (scene.empty() ? "Road" : scene) + (state.range(0) ? "-full" : "-light"));
}

void BM_MenuWindowFrame(benchmark::State& state) { run(state, "Menu"); }
void BM_RoadWindowFrame(benchmark::State& state) { run(state, ""); }
void BM_Level1WindowFrame(benchmark::State& state) { run(state, "Level1"); }
void BM_Level2WindowFrame(benchmark::State& state) { run(state, "Level2"); }
void BM_Level3WindowFrame(benchmark::State& state) { run(state, "Level3"); }
void BM_Level4WindowFrame(benchmark::State& state) { run(state, "Level4"); }
void BM_Level5WindowFrame(benchmark::State& state) { run(state, "Level5"); }

void configurations(benchmark::internal::Benchmark* b) {
  b->ArgNames({"full_look"})->Arg(0)->Arg(1);
  b->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_MenuWindowFrame)->Apply(configurations);
BENCHMARK(BM_RoadWindowFrame)->Apply(configurations);
BENCHMARK(BM_Level1WindowFrame)->Apply(configurations);
BENCHMARK(BM_Level2WindowFrame)->Apply(configurations);
BENCHMARK(BM_Level3WindowFrame)->Apply(configurations);
BENCHMARK(BM_Level4WindowFrame)->Apply(configurations);
BENCHMARK(BM_Level5WindowFrame)->Apply(configurations);
