// What SceneRenderer takes from the world into the frame the renderer draws (no GL needed).
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelPortrait.h"
#include "platform/render/PortraitCache.h"
#include "platform/render/SceneRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/LargeText.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {

class SceneFrame : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Diagnostics::setSink([this](std::string_view m) { diagnostics.emplace_back(m); });
  }
  void TearDown() override {
    Diagnostics::setSink(nullptr);
    EngineFixture::TearDown();
  }
  const RenderFrame& build(glm::ivec2 size = {1280, 720}) {
    engine->setScreenSize(size.x, size.y);
    return renderer.build(engine->world, engine->pointers, size);
  }
  GameObject& find(const std::string& path) { return *engine->world.findByPath(path, engine->world.activeSceneId); }

  SceneRenderer renderer;
  std::vector<std::string> diagnostics;
};

void expectSameMatrix(const Mat4& a, const Mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << "column " << c << " row " << r;
}

}  // namespace

TEST_F(SceneFrame, TakesActiveMeshesTheDrawnCameraAndTheSceneLook) {
  engine->start("FrameScene");
  const RenderFrame& frame = build();

  // Body and Wheel only: the parked ball is inactive, the switched-off mesh disabled.
  ASSERT_EQ(frame.instances.size(), 2u);
  const MeshInstance& body = frame.instances[0];
  EXPECT_EQ(body.mesh, MeshId(MeshKind::CarBody));
  expectSameMatrix(body.model, find("Car/Body").transform().localToWorld());
  EXPECT_EQ(body.color, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(body.castsShadow);
  const MeshInstance& wheel = frame.instances[1];
  EXPECT_EQ(wheel.mesh, MeshId(MeshKind::Wheel));
  EXPECT_FALSE(wheel.castsShadow);
  // The car turned 90° about Y: the body's +Z length (4) lies along world +X, at the car's place.
  EXPECT_NEAR(glm::length(Vec3(body.model[2])), 4, 1e-5f);
  EXPECT_NEAR(body.model[2].x, 4, 1e-5f);
  EXPECT_NEAR(body.model[3].x, 2, 1e-5f);
  EXPECT_NEAR(body.model[3].y, 1, 1e-5f);
  EXPECT_NEAR(body.model[3].z, 5, 1e-5f);

  // The parked camera is inactive, so Eye is the one drawn.
  const Transform& eye = find("Eye").transform();
  EXPECT_EQ(frame.camera.position, eye.position());
  EXPECT_NEAR(glm::dot(frame.camera.rotation, eye.rotation()), 1, 1e-6f);
  EXPECT_EQ(frame.camera.verticalFov, 50);
  EXPECT_EQ(frame.camera.nearPlane, 0.5f);
  EXPECT_EQ(frame.camera.farPlane, 250);

  EXPECT_EQ(frame.lighting.skyColor, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(frame.lighting.sunDirection, Vec3(0, -1, 0.5f));
  EXPECT_EQ(frame.lighting.sunColor, (Color{0.9f, 0.8f, 0.7f, 1}));
  EXPECT_EQ(frame.lighting.ambientColor, (Color{0.3f, 0.35f, 0.4f, 1}));
  EXPECT_EQ(frame.lighting.fogColor, (Color{0.5f, 0.55f, 0.6f, 1}));
  EXPECT_EQ(frame.lighting.fogStart, 12);
  EXPECT_EQ(frame.lighting.fogEnd, 90);

  EXPECT_EQ(diagnostics, std::vector<std::string>{});
}

TEST_F(SceneFrame, FollowsTheWorldFromFrameToFrame) {
  engine->start("FrameScene");
  build();
  find("Car").transform().setPosition({-3, 0, 40});
  find("Car/Wheel").setActive(false);
  find("Parked").setActive(true);
  find("Eye").getComponent<Camera>()->setEnabled(false);
  find("ParkedCamera").setActive(true);
  find("Look").getComponent<Environment>()->fogEnd = 300;

  const RenderFrame& frame = build();
  ASSERT_EQ(frame.instances.size(), 2u);  // body and ball
  EXPECT_NEAR(frame.instances[0].model[3].x, -3, 1e-5f);
  EXPECT_NEAR(frame.instances[0].model[3].z, 40, 1e-5f);
  EXPECT_EQ(frame.instances[1].mesh, MeshId(MeshKind::Sphere));
  EXPECT_EQ(frame.camera.verticalFov, 90);
  EXPECT_EQ(frame.lighting.fogEnd, 300);
  EXPECT_EQ(diagnostics, std::vector<std::string>{});
}

TEST_F(SceneFrame, ASceneWithoutCameraOrEnvironmentGetsTheDefaults) {
  object("Crate").addComponent<MeshRenderer>().shape = MeshKind::Box;
  const RenderFrame& frame = build();
  ASSERT_EQ(frame.instances.size(), 1u);
  EXPECT_EQ(frame.camera.position, RenderCamera{}.position);
  const Environment defaults;
  EXPECT_EQ(frame.lighting.skyColor, defaults.sky);
  EXPECT_EQ(frame.lighting.fogEnd, defaults.fogEnd);
}

TEST_F(SceneFrame, EveryShapeNameHasItsMesh) {
  const std::pair<const char*, MeshKind> table[] = {
      {"box", MeshKind::Box},           {"sphere", MeshKind::Sphere},      {"capsule", MeshKind::Capsule},
      {"cylinder", MeshKind::Cylinder}, {"plane", MeshKind::Plane},        {"wheel", MeshKind::Wheel},
      {"carbody", MeshKind::CarBody},   {"head", MeshKind::CharacterHead}, {"torso", MeshKind::CharacterTorso},
      {"limb", MeshKind::CharacterLimb}};
  for (auto& [name, kind] : table) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fromFieldName<MeshKind>(name), kind);
  }
  EXPECT_EQ(fromFieldName<MeshKind>("Box"), std::nullopt);
  EXPECT_EQ(fromFieldName<MeshKind>(""), std::nullopt);
}

TEST_F(SceneFrame, DrawsTheUiInRouterOrderWithTopLeftPixels) {
  engine->start("FrameScene");
  const RenderFrame& frame = build();
  // Canvas image, Coins label, Health bar, Go image then its label.
  ASSERT_EQ(frame.ui.size(), 5u);
  ASSERT_TRUE(std::holds_alternative<UiImage>(frame.ui[0]));
  const auto& canvas = std::get<UiImage>(frame.ui[0]);
  EXPECT_EQ(canvas.color.a, 0.5f);

  ASSERT_TRUE(std::holds_alternative<UiText>(frame.ui[1]));
  const auto& coins = std::get<UiText>(frame.ui[1]);
  EXPECT_EQ(coins.text, "Total:2000");
  EXPECT_EQ(coins.align, TextAlign::Left);
  EXPECT_EQ(coins.pixelSize, 40);
  // Pivot at its top-left, 20 px in from the screen's top-left corner.
  EXPECT_FLOAT_EQ(coins.rect.x, 20);
  EXPECT_FLOAT_EQ(coins.rect.y, 20);
  EXPECT_FLOAT_EQ(coins.rect.width, 300);
  EXPECT_FLOAT_EQ(coins.rect.height, 60);

  ASSERT_TRUE(std::holds_alternative<UiImage>(frame.ui[2]));
  const auto& health = std::get<UiImage>(frame.ui[2]);
  EXPECT_FLOAT_EQ(health.rect.x, 1280 - 20 - 200);
  EXPECT_FLOAT_EQ(health.rect.y, 20);
  EXPECT_EQ(health.fill, FillMethod::Horizontal);
  EXPECT_EQ(health.fillAmount, 0.25f);
  EXPECT_EQ(health.cornerRadius, 10);

  // Anchored to the bottom centre, 100 px up: top edge at 720 - 100 - 50.
  ASSERT_TRUE(std::holds_alternative<UiImage>(frame.ui[3]));
  const auto& go = std::get<UiImage>(frame.ui[3]);
  EXPECT_FLOAT_EQ(go.rect.x, 640 - 120);
  EXPECT_FLOAT_EQ(go.rect.y, 720 - 150);
  ASSERT_TRUE(std::holds_alternative<UiText>(frame.ui[4]));
  EXPECT_EQ(std::get<UiText>(frame.ui[4]).text, "GO");
  EXPECT_EQ(std::get<UiText>(frame.ui[4]).align, TextAlign::Center);
}

TEST_F(SceneFrame, APressedButtonShowsItsTintUntilReleased) {
  engine->start("FrameScene");
  build();
  Vec2 onGo{640, 100};  // y up
  auto goColour = [&] { return std::get<UiImage>(build().ui[3]).color; };
  EXPECT_EQ(goColour(), (Color{1, 0.5f, 0, 1}));
  engine->pointers.pointerDown(0, onGo);
  EXPECT_EQ(goColour(), (Color{0.5f, 0.25f, 0, 1}));
  EXPECT_EQ(std::get<UiText>(build().ui[4]).color, (Color{1, 1, 1, 1})) << "the image takes the tint, not the label";
  engine->pointers.pointerUp(0, {0, 0});  // released off the button: no click, but no longer pressed
  EXPECT_EQ(goColour(), (Color{1, 0.5f, 0, 1}));
}

// A portrait draws its model's meshes (hidden ones too) about the model's own root, so the same
// model anywhere in the scene is the same picture, drawn once; another colour is another picture.
// The image takes the texture the window's renderer makes of it.
TEST_F(SceneFrame, APortraitShowsItsModelFromInFrontWhereverTheModelStands) {
  auto model = [&](const std::string& name, Vec3 at, Color shirt) -> GameObject& {
    GameObject& root = object(name);
    root.transform().setPosition(at);
    GameObject& head = object("Head", &root);
    head.transform().setLocalPosition({0, 0.7f, 0});
    head.addComponent<MeshRenderer>().shape = MeshKind::CharacterHead;
    GameObject& torso = object("Torso", &root);
    auto& mesh = torso.addComponent<MeshRenderer>();
    mesh.shape = MeshKind::CharacterTorso;
    mesh.color = shirt;
    root.setActive(false);
    return root;
  };
  GameObject& here = model("Here", {0, 0, 0}, {0.2f, 0.4f, 0.8f, 1});
  GameObject& there = model("There", {40, -50, 7}, {0.2f, 0.4f, 0.8f, 1});
  GameObject& other = model("Other", {0, 0, 0}, {0.9f, 0.5f, 0.1f, 1});
  auto portraitOf = [&](GameObject& m, const std::string& name) -> ModelPortrait& {
    GameObject& ui = object(name);
    ui.addComponent<RectTransform>().size = {100, 100};
    ui.addComponent<Image>();
    auto& p = ui.addComponent<ModelPortrait>();
    p.model.reset(&m);
    return p;
  };
  PortraitRequest a = portraitOf(here, "PortraitA").request();
  PortraitRequest b = portraitOf(there, "PortraitB").request();
  PortraitRequest c = portraitOf(other, "PortraitC").request();
  ASSERT_EQ(a.instances.size(), 2u);
  EXPECT_EQ(a.key, b.key);
  EXPECT_NE(a.key, c.key);
  for (size_t i = 0; i < a.instances.size(); ++i) expectSameMatrix(a.instances[i].model, b.instances[i].model);
  // The camera looks at the model's front (+Z once the model is turned to face it).
  Vec3 toModel = glm::normalize(Vec3(0, 0.3f, 0) - a.camera.position);
  EXPECT_GT(glm::dot(a.camera.rotation * Vec3(0, 0, 1), toModel), 0.999f);

  std::vector<std::uint64_t> asked;
  renderer.setPortraitMaker([&](const PortraitRequest& r) {
    asked.push_back(r.key);
    return TextureId{7};
  });
  int textured = 0;
  for (const UiItem& item : build().ui)
    if (auto* image = std::get_if<UiImage>(&item)) textured += image->texture == TextureId{7};
  EXPECT_EQ(textured, 3);
  EXPECT_EQ(asked, (std::vector<std::uint64_t>{a.key, b.key, c.key}));
}

// The window keeps a portrait's texture while an image shows it: hidden, or shown at another
// aspect (another picture), its texture is freed once it has gone unused for a while; an image
// shrunk to nothing asks for no picture; one that cannot be drawn is not tried again.
TEST_F(SceneFrame, PortraitTexturesLeaveWithTheirPictures) {
  GameObject& model = object("Model");
  model.addComponent<MeshRenderer>().shape = MeshKind::CharacterTorso;
  auto portrait = [&](const std::string& name) -> GameObject& {
    GameObject& ui = object(name);
    ui.addComponent<RectTransform>().size = {100, 100};
    ui.addComponent<Image>();
    ui.addComponent<ModelPortrait>().model.reset(&model);
    return ui;
  };
  GameObject& a = portrait("A");
  GameObject& b = portrait("B");
  b.getComponent<ModelPortrait>()->yaw = 90;
  std::set<std::uint32_t> live;
  std::uint32_t next = 1;
  int drawn = 0;
  bool failing = false;
  PortraitCache cache(
      [&](const PortraitRequest&) {
        ++drawn;
        if (failing) return TextureId{};
        live.insert(next);
        return TextureId{next++};
      },
      [&](TextureId t) { EXPECT_EQ(live.erase(t.value), 1u) << "freed once, and only what was drawn"; });
  renderer.setPortraitMaker([&](const PortraitRequest& r) { return cache.get(r); });
  auto run = [&](std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) build(), cache.endFrame();
  };

  run(5);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(live.size(), 2u);
  b.setActive(false);
  run(PortraitCache::kKeepFrames - 1);
  EXPECT_EQ(live.size(), 2u) << "a moment hidden is kept";
  run(1);
  EXPECT_EQ(live.size(), 1u);
  EXPECT_EQ(cache.size(), 1u);

  a.getComponent<RectTransform>()->size = {200, 100};  // twice as wide: another picture
  run(PortraitCache::kKeepFrames + 1);
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(live.size(), 1u) << "the old size went";
  a.transform().setLocalScale({0, 0, 1});
  run(PortraitCache::kKeepFrames + 1);
  EXPECT_EQ(drawn, 3);
  EXPECT_TRUE(live.empty());

  failing = true;
  b.setActive(true);
  run(3);
  EXPECT_EQ(drawn, 4) << "a picture that cannot be drawn is asked for once";
  b.setActive(false);
  run(PortraitCache::kKeepFrames + 1);
  EXPECT_EQ(cache.size(), 0u);
}

// "Large text" scales every label and its least size alike, only while it is stored "On".
TEST_F(SceneFrame, LargeTextScalesEveryLabelWhileItIsOn) {
  engine->start("FrameScene");
  const struct {
    const char* stored;  // nullptr: absent
    float scale;
  } cases[] = {{nullptr, 1}, {"Off", 1}, {"On", LargeText::kScale}, {"on", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    if (c.stored) Store::setString(LargeText::kKey, c.stored);
    renderer.setTextScale(LargeText::scale());
    const auto& coins = std::get<UiText>(build().ui[1]);
    EXPECT_FLOAT_EQ(coins.pixelSize, 40 * c.scale);
    EXPECT_FLOAT_EQ(coins.leastPixelSize, Text::leastFontSize(40 * c.scale));
    EXPECT_FLOAT_EQ(coins.rect.width, 300) << "the widget keeps its size";
  }
}

// A tree left undrawn (a watched run's ad cards) is missing from the frame, root and children,
// while the world keeps it; any other name leaves the frame whole.
TEST_F(SceneFrame, LeavesOutTheUiTreesNamedUndrawn) {
  engine->start("FrameScene");
  struct Case {
    std::vector<std::string> undrawn;
    size_t items;
  };
  for (const Case& c : {Case{{"Canvas"}, 0}, Case{{"Elsewhere"}, 5}, Case{{}, 5}}) {
    renderer.setUndrawn(c.undrawn);
    EXPECT_EQ(build().ui.size(), c.items) << (c.undrawn.empty() ? "none" : c.undrawn[0]);
  }
  EXPECT_NE(engine->pointers.findUiObject("Go"), nullptr);
}
