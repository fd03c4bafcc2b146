// Labels as the UI draws them: kept inside their element, and light ones shadowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/UiMeshBuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {

// The font is loaded once for the whole suite and shared by its tests, which only read it. The
// static pointer owns it: release() takes it out of the smart pointer and TearDownTestSuite
// deletes it.
class UiLabel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    font_ = Font::loadDefault(error).release();
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  // A newline at the end adds no empty last line, and an empty string gives no lines.
  static std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static Font* font_;
};
Font* UiLabel::font_ = nullptr;

}  // namespace

TEST_F(UiLabel, ALabelTooWideForItsElementStaysInside) {
  Font& f = *font_;
  struct Case {
    const char* what;
    PixelRect rect;
    std::string text;
    float size;
    bool wrap;
    bool wraps, shrinks;
  };
  const Case cases[] = {
      {"fits as it is", {0, 0, 400, 100}, "PLAY", 56, false, false, false},
      {"one word, too wide: smaller", {0, 0, 250, 100}, "CHARACTERS", 44, false, false, true},
      {"a sentence in a tall box that may wrap: broken at spaces",
       {0, 0, 500, 200},
       "More roads, more cars, more zombies from the same garage.",
       34,
       true,
       true,
       false},
      {"a sentence in a one-line box: smaller", {0, 0, 500, 50}, "More roads, more cars, more zombies", 34, true, false, true},
      {"two words a little too wide: smaller, not broken", {0, 0, 240, 84}, "MORE GAMES", 38, true, false, true},
      {"a button's label does not wrap", {0, 0, 250, 200}, "BESTENLISTE ZURÜCKSETZEN", 40, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiText label{.rect = c.rect, .text = c.text, .pixelSize = c.size, .wrap = c.wrap};
    UiText shown = UiMeshBuilder::fitted(label, f);
    const float room = c.rect.width * (1 - 2 * UiMeshBuilder::kTextMargin);
    EXPECT_EQ(shown.text != c.text, c.wraps) << shown.text;
    EXPECT_EQ(shown.pixelSize < c.size, c.shrinks);
    for (const std::string& line : lines(shown.text)) EXPECT_LE(f.measure(line, shown.pixelSize), room + 0.01f) << line;
    if (c.wraps) {
      EXPECT_GT(lines(shown.text).size(), 1u);
      std::string rejoined = shown.text;
      std::replace(rejoined.begin(), rejoined.end(), '\n', ' ');
      EXPECT_EQ(rejoined, c.text) << "only spaces become breaks";
    }
  }
  // Past its least size rather than out of its rect: never cut, never spilling.
  UiText huge{{0, 0, 20, 20}, "ABCDEFGHIJKLMNOP", 40};
  const UiText squeezed = UiMeshBuilder::fitted(huge, f);
  EXPECT_LT(squeezed.pixelSize, 40 * UiMeshBuilder::kLeastShrink);
  EXPECT_TRUE(UiMeshBuilder::fits(squeezed, f));
}

// Long words of other languages in the menu's widgets, at 16:9, 20:9 and 4:3: the laid-out ink
// stays inside the label's rect, no smaller than its least size where it may wrap; English
// labels that fit keep their size.
TEST_F(UiLabel, LongWordsFitTheirWidgetsAtEveryShape) {
  Font& f = *font_;
  struct Widget {
    const char* what;
    Vec2 size;  // reference pixels
    float fontSize;
    bool wrap;
  };
  const Widget widgets[] = {
      {"side button", {284, 96}, 38, false},
      {"settings switch", {320, 100}, 38, true},
      {"panel title", {560, 100}, 66, false},
      {"hint", {500, 90}, 30, true},
  };
  const std::string longWords[] = {"EINSTELLUNGEN", "ГЛАВНОЕ МЕНЮ",    "BESTENLISTE ZURÜCKSETZEN",
                                   "ВИБРАЦИЯ: ВКЛ", "FAHRZEUGAUSWAHL", "НАСТРОЙКИ"};
  const std::string english[] = {"PLAY", "BACK", "SETTINGS"};
  const glm::ivec2 shapes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};
  for (glm::ivec2 shape : shapes)
    for (const Widget& w : widgets) {
      const float scale = RectTransform::canvasScale(shape.x, shape.y);
      const PixelRect rect{40, 30, w.size.x * scale, w.size.y * scale};
      auto label = [&](const std::string& text) {
        return UiText{.rect = rect,
                      .text = text,
                      .pixelSize = w.fontSize * scale,
                      .wrap = w.wrap,
                      .leastPixelSize = Text::leastFontSize(w.fontSize) * scale};
      };
      for (const std::string& text : longWords) {
        SCOPED_TRACE(std::string(w.what) + " at " + std::to_string(shape.x) + "x" + std::to_string(shape.y) + ": " + text);
        const UiText shown = UiMeshBuilder::fitted(label(text), f);
        const TextLayout layout = f.layout(shown);
        ASSERT_FALSE(layout.glyphs.empty());
        for (const GlyphQuad& g : layout.glyphs) {
          EXPECT_GE(g.x0, rect.x - 1);
          EXPECT_LE(g.x1, rect.x + rect.width + 1);
          EXPECT_GE(g.y0, rect.y - 1);
          EXPECT_LE(g.y1, rect.y + rect.height + 1);
        }
        if (w.wrap) {
          EXPECT_GE(shown.pixelSize, Text::leastFontSize(w.fontSize) * scale - 0.5f) << shown.text;
        }
      }
      for (const std::string& text : english) {
        const UiText authored = label(text);
        if (!UiMeshBuilder::fits(authored, f)) continue;
        const UiText shown = UiMeshBuilder::fitted(authored, f);
        EXPECT_EQ(shown.pixelSize, authored.pixelSize) << text;
        EXPECT_EQ(shown.text, text);
      }
    }
}

TEST_F(UiLabel, LeastSizeIsAShareOfTheAuthoredSizeAboveAReadableFloor) {
  EXPECT_FLOAT_EQ(Text::leastFontSize(76), 76 * Text::kLeastShare);
  EXPECT_FLOAT_EQ(Text::leastFontSize(30), Text::kReadableFloor) << "the floor, above 60 %";
  EXPECT_FLOAT_EQ(Text::leastFontSize(18), 18) << "authored under the floor: no shrinking";
}

TEST_F(UiLabel, LightTextGetsADarkOutlineDarkTextNone) {
  UiMeshBuilder builder;
  const PixelRect rect{100, 100, 400, 80};
  builder.build({UiText{rect, "GO", 40, {0.1f, 0.1f, 0.1f, 1}}}, *font_);
  const auto plain = builder.vertices();
  ASSERT_FALSE(plain.empty());

  builder.build({UiText{rect, "GO", 40, {1, 1, 1, 1}}}, *font_);
  const auto& outlined = builder.vertices();
  const size_t copies = UiMeshBuilder::kOutlineCopies;
  ASSERT_EQ(outlined.size(), (copies + 1) * plain.size()) << "dark copies of every glyph under the text";
  const float width = UiMeshBuilder::outlineWidth(40);
  EXPECT_GE(width, 2);
  Vec2 sum{0};
  for (size_t k = 0; k < copies; ++k)
    for (size_t i = 0; i < plain.size(); ++i) {
      const UiVertex& shade = outlined[k * plain.size() + i];
      const UiVertex& glyph = outlined[copies * plain.size() + i];
      EXPECT_NEAR(glm::length(shade.position - glyph.position), width, 1e-3f) << "copy " << k << " at the outline's width";
      EXPECT_LT(shade.color.r + shade.color.g + shade.color.b, 0.3f);
      EXPECT_EQ(shade.color.a, UiMeshBuilder::kOutlineAlpha);
      EXPECT_EQ(glyph.color, Vec4(1, 1, 1, 1));
      sum += shade.position - glyph.position;
    }
  EXPECT_NEAR(glm::length(sum), 0, 1e-2f) << "all round the glyphs, not to one side";

  builder.build({UiText{.rect = rect, .text = "GO", .pixelSize = 40, .color = {1, 1, 1, 1}, .outline = false}}, *font_);
  EXPECT_EQ(builder.vertices().size(), plain.size()) << "unless the label asks for none";
}
