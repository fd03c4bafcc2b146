// Labels as the UI draws them: kept inside their element, and light ones shadowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/UiMeshBuilder.h"

using namespace zd;

namespace {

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
    bool wraps, shrinks;
  };
  const Case cases[] = {
      {"fits as it is", {0, 0, 400, 100}, "PLAY", 56, false, false},
      {"one word, too wide: smaller", {0, 0, 250, 100}, "CHARACTERS", 44, false, true},
      {"a sentence in a tall box: broken at spaces",
       {0, 0, 500, 200},
       "More roads, more cars, more zombies from the same garage.",
       34,
       true,
       false},
      {"a sentence in a one-line box: smaller", {0, 0, 500, 50}, "More roads, more cars, more zombies", 34, false, true},
      {"two words a little too wide: smaller, not broken", {0, 0, 240, 84}, "MORE GAMES", 38, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiText label{c.rect, c.text, c.size};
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
  // Never below half its size: past that it rather spills over.
  UiText huge{{0, 0, 20, 20}, "ABCDEFGHIJKLMNOP", 40};
  EXPECT_EQ(UiMeshBuilder::fitted(huge, f).pixelSize, 20);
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
