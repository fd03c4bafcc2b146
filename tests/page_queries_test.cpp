// What the web page asks the running game: a UI object's place in CSS pixels of the page, and a
// stored value, both as JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/app/PageQueries.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/RectTransform.h"

using namespace zd;

namespace {

class PageQueriesTest : public EngineFixture {
 protected:
  // Using the same point as anchor and pivot makes the offset the gap between that point of the
  // screen and the same point of the rectangle: with (1, 1) and no offset the two top-right
  // corners coincide.
  GameObject& element(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject& o = object(name);
    o.transform().setLocalPosition({offset.x, offset.y, 0});
    auto& rect = o.addComponent<RectTransform>();
    rect.anchor = rect.pivot = anchor;
    rect.size = size;
    return o;
  }
};

struct RectCase {
  const char* what;
  glm::ivec2 screen;  // engine pixels
  PageQueries::CssBox canvas;
  // Offset and size are UI units, which the engine scales to its screen: at 1170 px high the
  // factor is 1170 / 720 = 1.625, so a width of 128 becomes 208 px, or 208 / 3 CSS pixels.
  Vec2 anchor, offset, size;
  double x, y, w, h;  // expected, CSS pixels
};

TEST_F(PageQueriesTest, RectIsInCssPixelsFromTheTopLeftOfThePage) {
  const RectCase cases[] = {
      {"bottom-left at 2 device pixels per CSS pixel",
       {1280, 720},
       {0, 0, 640, 360},
       {0, 0},
       {100, 50},
       {200, 100},
       50,
       285,
       100,
       50},
      {"top-right corner of a 844x390 phone at 3",
       {2532, 1170},
       {0, 0, 844, 390},
       {1, 1},
       {0, 0},
       {128, 72},
       2324.0 / 3,
       0,
       208.0 / 3,
       39},
      {"canvas placed off the page's origin", {1280, 720}, {10, 20, 1280, 720}, {0, 0}, {0, 0}, {100, 100}, 10, 640, 100, 100},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine->setScreenSize(c.screen.x, c.screen.y);
    element(c.what, c.anchor, c.offset, c.size);
    auto r = nlohmann::json::parse(PageQueries::rect(*engine, c.what, c.canvas));
    ASSERT_TRUE(r.is_object()) << r;
    EXPECT_NEAR(r["x"].get<double>(), c.x, 1e-3);
    EXPECT_NEAR(r["y"].get<double>(), c.y, 1e-3);
    EXPECT_NEAR(r["w"].get<double>(), c.w, 1e-3);
    EXPECT_NEAR(r["h"].get<double>(), c.h, 1e-3);
  }
}

TEST_F(PageQueriesTest, RectIsNullWithoutAnActiveObjectOfThatName) {
  // Three different reasons for the same answer: an inactive object, one without a RectTransform,
  // and no object at all.
  engine->setScreenSize(1280, 720);
  element("Hidden", {0, 0}, {0, 0}, {10, 10}).setActive(false);
  object("NoRect");
  const PageQueries::CssBox canvas{0, 0, 1280, 720};
  EXPECT_EQ(PageQueries::rect(*engine, "Hidden", canvas), "null");
  EXPECT_EQ(PageQueries::rect(*engine, "NoRect", canvas), "null");
  EXPECT_EQ(PageQueries::rect(*engine, "Nothing", canvas), "null");
}

TEST_F(PageQueriesTest, StoredGivesTheValueWithItsType) {
  engine->store().setInt("coins", 250);
  // A stored zero must stay distinct from a missing key, which gives null.
  engine->store().setInt("zero", 0);
  // Quotes inside the value check the escaping; parsing the answer has to give the same text back.
  engine->store().setString("name", "Car \"2\"");
  engine->store().setString("digits", "12");
  EXPECT_EQ(PageQueries::stored(*engine, "coins"), "250");
  EXPECT_EQ(PageQueries::stored(*engine, "zero"), "0");
  EXPECT_EQ(nlohmann::json::parse(PageQueries::stored(*engine, "name")), "Car \"2\"");
  EXPECT_EQ(PageQueries::stored(*engine, "digits"), "\"12\"");
  EXPECT_EQ(PageQueries::stored(*engine, "absent"), "null");
}

}  // namespace
