// The UI canvas: anchoring and scaling across screens, which element takes a pointer where
// elements overlap, filled images and labels as the drawn frame shows them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiMeshBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {

class UiCanvas : public EngineFixture {
 protected:
  GameObject& element(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, GameObject* parent = nullptr,
                      Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = object(name, parent);
    o.transform().setLocalPosition({offset.x, offset.y, 0});
    auto& rect = o.addComponent<RectTransform>();
    rect.anchor = anchor;
    rect.pivot = pivot;
    rect.size = size;
    return o;
  }
  Image& image(GameObject& o, Color c = {1, 1, 1, 1}) {
    auto& i = o.addComponent<Image>();
    i.color = c;
    return i;
  }
  const RenderFrame& build(glm::ivec2 size = {1280, 720}) {
    engine->setScreenSize(size.x, size.y);
    return renderer.build(engine->world, engine->pointers, size);
  }
  // The drawn image of the element whose colour is `tag` (each element here has its own red).
  std::optional<UiImage> drawn(float tag, glm::ivec2 size = {1280, 720}) {
    for (const UiItem& item : build(size).ui)
      if (auto* i = std::get_if<UiImage>(&item); i && i->color.r == tag) return *i;
    return std::nullopt;
  }

  SceneRenderer renderer;
};

void expectRect(const PixelRect& r, const PixelRect& want) {
  EXPECT_NEAR(r.x, want.x, 1e-3f);
  EXPECT_NEAR(r.y, want.y, 1e-3f);
  EXPECT_NEAR(r.width, want.width, 1e-3f);
  EXPECT_NEAR(r.height, want.height, 1e-3f);
}

}  // namespace

// Expected rects worked out by hand: the canvas scale is min(w / 1280, h / 720); offsets and sizes
// are reference pixels times that scale, from the anchor point of the parent's rect.
TEST_F(UiCanvas, AnchorsAndScalesWithTheScreen) {
  GameObject& topLeft = element("TopLeft", {0, 1}, {100, -60}, {200, 80});
  image(topLeft, {0.1f, 0, 0, 1});
  GameObject& bottomRight = element("BottomRight", {1, 0}, {-120, 70}, {160, 100});
  image(bottomRight, {0.2f, 0, 0, 1});
  GameObject& panel = element("Panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
  GameObject& corner = element("Corner", {1, 1}, {-10, -10}, {50, 50}, &panel, {1, 1});  // inside the panel's top-right
  image(corner, {0.3f, 0, 0, 1});
  GameObject& grown = element("Grown", {0.5f, 0.5f}, {0, -200}, {100, 50});  // a tween scaled it up
  grown.transform().setLocalScale({2, 2, 1});
  image(grown, {0.4f, 0, 0, 1});

  struct Case {
    glm::ivec2 screen;
    PixelRect topLeft, bottomRight, corner, grown;
  };
  const Case cases[] = {
      {{1280, 720}, {0, 20, 200, 80}, {1080, 600, 160, 100}, {780, 220, 50, 50}, {540, 510, 200, 100}},
      {{1920, 1080}, {0, 30, 300, 120}, {1620, 900, 240, 150}, {1170, 330, 75, 75}, {810, 765, 300, 150}},
      // Wider than 16:9: the height sets the scale, the anchors still reach the corners.
      {{2560, 1080}, {0, 30, 300, 120}, {2260, 900, 240, 150}, {1490, 330, 75, 75}, {1130, 765, 300, 150}},
      // 4:3: the width sets the scale.
      {{1024, 768}, {0, 16, 160, 64}, {864, 672, 128, 80}, {624, 272, 40, 40}, {432, 504, 160, 80}},
      {{640, 360}, {0, 10, 100, 40}, {540, 300, 80, 50}, {390, 110, 25, 25}, {270, 255, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    auto check = [&](float tag, const PixelRect& want, GameObject& o) {
      std::optional<UiImage> got = drawn(tag, c.screen);
      ASSERT_TRUE(got) << o.name;
      expectRect(got->rect, want);
      // The pointer router finds the element at the centre of where it is drawn (y flipped back).
      Vec2 centre{want.x + want.width / 2, static_cast<float>(c.screen.y) - (want.y + want.height / 2)};
      EXPECT_EQ(engine->pointers.hitTest(centre), &o) << o.name;
    };
    check(0.1f, c.topLeft, topLeft);
    check(0.2f, c.bottomRight, bottomRight);
    check(0.3f, c.corner, corner);
    check(0.4f, c.grown, grown);
  }
}

// A stretched element spans its parent (notch included); a point-anchored one keeps to the
// device's safe area, so a corner button moves in by the inset while a backdrop stays whole.
TEST_F(UiCanvas, StretchedElementsSpanTheirParentAndCornersKeepToTheSafeArea) {
  GameObject& backdrop = element("Backdrop", {0, 0}, {0, 0}, {0, 0});
  backdrop.getComponent<RectTransform>()->anchorMax = Vec2{1, 1};
  image(backdrop, {0.1f, 0, 0, 1});
  GameObject& bar = element("Bar", {0, 1}, {0, -40}, {-80, 80}, &backdrop);  // across the top, 40 in at each side
  bar.getComponent<RectTransform>()->anchorMax = Vec2{1, 1};
  image(bar, {0.2f, 0, 0, 1});
  GameObject& pause = element("Pause", {1, 1}, {-80, -80}, {112, 112}, &backdrop);
  image(pause, {0.3f, 0, 0, 1});
  GameObject& card = element("Card", {0.5f, 0.5f}, {0, 0}, {400, 300}, &backdrop);
  image(card, {0.4f, 0, 0, 1});

  struct Case {
    glm::ivec2 screen;
    ScreenInsets insets;
    PixelRect backdrop, bar, pause, card;  // drawn: origin top-left
  };
  const Case cases[] = {
      {{1280, 720}, {}, {0, 0, 1280, 720}, {40, 0, 1200, 80}, {1144, 24, 112, 112}, {440, 210, 400, 300}},
      {{2400, 1080}, {}, {0, 0, 2400, 1080}, {60, 0, 2280, 120}, {2196, 36, 168, 168}, {900, 315, 600, 450}},
      {{1024, 768}, {}, {0, 0, 1024, 768}, {32, 0, 960, 64}, {915.2f, 19.2f, 89.6f, 89.6f}, {352, 264, 320, 240}},
      // A notch on the right (landscape phone): the bar still spans the screen, the pause
      // button and the card shift left by the inset (the card by half of it, centred in the safe part).
      {{2400, 1080}, {0, 100, 0, 0}, {0, 0, 2400, 1080}, {60, 0, 2280, 120}, {2096, 36, 168, 168}, {850, 315, 600, 450}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " right inset " +
                 std::to_string(c.insets.right));
    SafeArea::setInsets(c.insets);
    std::optional<UiImage> got[4] = {drawn(0.1f, c.screen), drawn(0.2f, c.screen), drawn(0.3f, c.screen), drawn(0.4f, c.screen)};
    SafeArea::setInsets({});
    const PixelRect* want[4] = {&c.backdrop, &c.bar, &c.pause, &c.card};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(got[i]) << i;
      expectRect(got[i]->rect, *want[i]);
    }
  }
}

TEST_F(UiCanvas, TheTopmostElementTakesThePointer) {
  // Drawn in this order: back panel, a button on it, a later overlapping card; a label that lets
  // pointers through lies over everything; a hidden element would cover all; a high-order
  // overlay was made first but still lies on top.
  GameObject& overlay = element("Overlay", {0, 0}, {250, 150}, {200, 200});
  overlay.getComponent<RectTransform>()->sortOrder = 10;
  image(overlay, {0.9f, 0, 0, 1});
  GameObject& back = element("Back", {0.5f, 0.5f}, {0, 0}, {800, 600});
  image(back, {0.1f, 0, 0, 1});
  GameObject& button = element("Button", {0.5f, 0.5f}, {0, 0}, {200, 100}, &back);
  image(button, {0.2f, 0, 0, 1});
  button.addComponent<Button>();
  GameObject& card = element("Card", {0.5f, 0.5f}, {150, 0}, {200, 200});
  image(card, {0.3f, 0, 0, 1});
  GameObject& label = element("Label", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  label.getComponent<RectTransform>()->raycastTarget = false;
  label.addComponent<Text>().text = "PAUSED";
  GameObject& hidden = element("Hidden", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  image(hidden);
  hidden.setActive(false);
  engine->setScreenSize(1280, 720);

  struct Case {
    Vec2 at;  // y up
    GameObject* want;
  };
  const Case cases[] = {
      {{600, 360}, &button},                        // the button, on its panel
      {{720, 360}, &card},                          // where the later card overlaps the button
      {{850, 360}, &card},    {{400, 150}, &back},  // the panel, away from the button
      {{300, 150}, &overlay},                       // the overlay over the panel's corner
      {{50, 50}, nullptr},                          // nothing but the pass-through label
      {{1270, 710}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(engine->pointers.hitTest(c.at), c.want);
  }

  // The drawn order agrees: the overlay is drawn last, the card after the button.
  std::vector<float> order;
  for (const UiItem& item : build().ui)
    if (auto* i = std::get_if<UiImage>(&item)) order.push_back(i->color.r);
  EXPECT_EQ(order, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f}));
}

TEST_F(UiCanvas, FilledImagesShowTheirAmount) {
  GameObject& bar = element("Bar", {0.5f, 0.5f}, {0, 0}, {400, 40});
  Image& fill = image(bar, {0.5f, 0, 0, 1});
  struct Case {
    const char* method;
    float amount;
    FillMethod want;
    float wantAmount;
    float wantArea;  // share of the rect shown
  };
  const Case cases[] = {
      {"horizontal", 0.25f, FillMethod::Horizontal, 0.25f, 0.25f},
      {"horizontal", 1.5f, FillMethod::Horizontal, 1, 1},
      {"horizontal", -0.2f, FillMethod::Horizontal, 0, 0},
      {"radial", 0.5f, FillMethod::Radial360, 0.5f, 0.5f},
      {"radial", 0.125f, FillMethod::Radial360, 0.125f, 0.125f},
      {"none", 0.1f, FillMethod::Full, 0.1f, 1},  // no fill method: the amount does not cut it
  };
  auto area = [](const std::vector<Vec2>& fan) {
    float a = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
      Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
      a += std::abs(u.x * v.y - u.y * v.x) / 2;
    }
    return a;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " " << c.amount);
    fill.fillMethod = c.method;
    fill.fillAmount = c.amount;
    std::optional<UiImage> got = drawn(0.5f);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->fill, c.want);
    EXPECT_FLOAT_EQ(got->fillAmount, c.wantAmount);
    EXPECT_NEAR(area(UiMeshBuilder::fillPolygon(got->fill, got->fillAmount)), c.wantArea, 1e-4f);
  }
}

TEST_F(UiCanvas, LabelsFollowTheirTextSizeAndScale) {
  GameObject& icon = element("Icon", {0, 1}, {40, -40}, {48, 48});
  image(icon, {0.5f, 0, 0, 1});
  GameObject& coins = element("Coins", {0, 1}, {200, -40}, {240, 60});
  Text& label = coins.addComponent<Text>();
  label.text = "Total:2000";
  label.fontSize = 32;
  auto texts = [&](glm::ivec2 size = {1280, 720}) {
    std::vector<UiText> out;
    for (const UiItem& item : build(size).ui)
      if (auto* t = std::get_if<UiText>(&item)) out.push_back(*t);
    return out;
  };
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0].text, "Total:2000");

  label.text = "Total:2010";  // a strike's coins
  EXPECT_EQ(texts()[0].text, "Total:2010");
  EXPECT_EQ(texts({1920, 1080})[0].pixelSize, 48) << "font size scales with the canvas";
  coins.transform().setLocalScale({1.5f, 1.5f, 1});
  EXPECT_EQ(texts()[0].pixelSize, 48) << "and with the element's own scale";

  // The icon leaves: the label takes the first slot of the frame, which held an image.
  icon.setActive(false);
  label.text = "Total:0";
  std::vector<UiText> now = texts();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(build().ui.size(), 1u);
  EXPECT_EQ(now[0].text, "Total:0");

  label.text = "";
  EXPECT_TRUE(texts().empty()) << "an empty label draws nothing";
  label.text = "Total:5";
  label.setEnabled(false);
  EXPECT_TRUE(texts().empty()) << "nor does a switched-off one";
}
