#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Text.h"

using namespace zd;
using nlohmann::json;

namespace {

// An unset x or y means the request leaves that axis out, which differs from 0: a move with x
// alone keeps the element's own y.
struct Request {
  const char* element;
  TweenOp op;
  std::optional<float> x, y;
  float time, delay;
};

struct Screen {
  const char* cls;
  EaseType ease;
  std::vector<const char*> elements;  // the component's element fields, in order
  std::vector<Request> requests;      // in the order they must be made
  bool hasCoinLabel;
};

const TweenOp kMoveFrom = TweenOp::moveFrom, kScaleFrom = TweenOp::scaleFrom;

const std::vector<Screen>& screens() {
  static const std::vector<Screen> s = {
      {"menuanim",
       EaseType::spring,
       {"Play", "sound", "more", "total", "title", "shadebg"},
       {{"shadebg", kScaleFrom, 0, 0, 0.2f, 5},
        {"title", kMoveFrom, -1500, {}, 1, 4.85f},
        {"total", kMoveFrom, -1500, {}, 1, 5},
        {"Play", kMoveFrom, -1500, {}, 1, 5.25f},
        {"sound", kMoveFrom, -1500, {}, 1, 5.5f},
        {"more", kMoveFrom, -1500, {}, 1, 5.5f}},
       true},
      {"Newmenuanim",
       EaseType::spring,
       {"Play", "sound", "more", "total", "title"},
       {{"title", kMoveFrom, -1500, {}, 1, 0.05f},
        {"total", kMoveFrom, -1500, {}, 1, 0.125f},
        {"Play", kMoveFrom, -1500, {}, 1, 0.5f},
        {"sound", kMoveFrom, -1500, {}, 1, 0.75f},
        {"more", kMoveFrom, -1500, {}, 1, 1.15f}},
       true},
      {"settingsanim",
       EaseType::easeInOutBounce,
       {"Title", "home", "soundon", "more"},
       {{"Title", kMoveFrom, -1500, {}, 1, 0.5f},
        {"home", kMoveFrom, -1500, {}, 1, 0.9f},
        {"soundon", kMoveFrom, -1500, {}, 1, 1.3f},
        {"more", kMoveFrom, -1500, {}, 1, 1.7f}},
       false},
      {"poupAnim",
       EaseType::spring,
       {"popup", "close", "ok"},
       {{"popup", kScaleFrom, 0, 0, 1, 0.02f}, {"close", kScaleFrom, 0, 0, 1, 0.02f}, {"ok", kScaleFrom, 0, 0, 1, 0.05f}},
       false},
      {"completedanim",
       EaseType::easeInBounce,
       {"Title", "home", "Next", "more"},
       {{"Title", kMoveFrom, {}, 1500, 1, 0.05f},
        {"home", kMoveFrom, {}, -5500, 1, 0.5f},
        {"Next", kMoveFrom, {}, -5500, 1, 0.25f},
        {"more", kMoveFrom, {}, -5500, 1, 0.75f}},
       false},
      {"failanim",
       EaseType::easeInCirc,
       {"Title", "home", "retry", "more"},
       {{"Title", kMoveFrom, -1500, {}, 1, 0.05f},
        {"home", kMoveFrom, -1500, {}, 1, 0.5f},
        {"retry", kMoveFrom, -1500, {}, 1, 0.25f},
        {"more", kMoveFrom, -1500, {}, 1, 0.75f}},
       false},
  };
  return s;
}

// Gives each index its own place, so that a mixed-up element shows; index 2, for example, rests at
// (-20, 70, 0).
Vec3 restingPlace(size_t i) { return {40.0f * float(i) - 100, 30.0f * float(i) + 10, 0}; }

class EntranceTest : public SceneFixture {
 protected:
  // A canvas with one child per element, laid out apart, and the screen's component on it.
  void buildScreen(const Screen& s, const std::vector<std::string>& unassigned = {}) {
    json canvas{{"name", "Canvas"}, {"children", json::array()}};
    json fields = json::object();
    for (size_t i = 0; i < s.elements.size(); ++i) {
      Vec3 p = restingPlace(i);
      // The child is created even when it is listed as unassigned; in that case just the
      // component's field for it is left out. The uneven scale shows whether each axis gets its
      // own value back.
      canvas["children"].push_back({{"name", s.elements[i]}, {"position", {p.x, p.y, p.z}}, {"scale", {1, 2, 1}}});
      if (std::find(unassigned.begin(), unassigned.end(), s.elements[i]) == unassigned.end())
        fields[s.elements[i]] = std::string("Canvas/") + s.elements[i];
    }
    // The "?" stays until the component writes the total, so a test can tell whether that point
    // was reached.
    if (s.hasCoinLabel) {
      canvas["children"].push_back({{"name", "Coins"}, {"text", {{"text", "?"}}}});
      fields["Totalcoins"] = "Canvas/Coins";
    }
    canvas["components"] = json::array({{{"type", s.cls}, {"fields", fields}}});
    build(json{{"objects", {canvas}}}.dump());
  }
  const std::vector<TweenMotion>& motions() { return engine->module<Tweener>()->motions(); }
  std::string coinLabel() { return named("Canvas/Coins").getComponent<Text>()->text; }
};

}  // namespace

TEST_F(EntranceTest, EachScreenMakesItsRequestsInOrder) {
  for (const Screen& s : screens()) {
    SCOPED_TRACE(s.cls);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    buildScreen(s);
    // One frame is enough although delays go up to 5.5 s: all requests are made at once and the
    // delay travels with them as an argument.
    frames(1);
    ASSERT_EQ(motions().size(), s.requests.size());
    for (size_t i = 0; i < s.requests.size(); ++i) {
      const Request& r = s.requests[i];
      const TweenMotion& m = motions()[i];
      SCOPED_TRACE(r.element);
      EXPECT_EQ(m.target->name, r.element);
      EXPECT_EQ(m.op, r.op);
      EXPECT_EQ(m.args.x, r.x);
      EXPECT_EQ(m.args.y, r.y);
      // z is never part of a request, so depth and z scale stay as they were.
      EXPECT_FALSE(m.args.z.has_value());
      EXPECT_EQ(m.args.time, r.time);
      EXPECT_EQ(m.args.delay, r.delay);
      EXPECT_EQ(m.args.ease, s.ease);
      EXPECT_FALSE(m.args.local);
    }
  }
}

TEST_F(EntranceTest, ElementsWaitOutOfPlaceThenEndExactlyWhereTheyWere) {
  for (const Screen& s : screens()) {
    SCOPED_TRACE(s.cls);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    buildScreen(s);
    frames(1);
    auto indexOf = [&](const char* element) {
      return size_t(std::find_if(s.elements.begin(), s.elements.end(), [&](const char* e) { return std::string(e) == element; }) -
                    s.elements.begin());
    };
    // Just before its own delay runs out, each element still waits at its starting value.
    std::vector<Request> byDelay = s.requests;
    // Time can only run forwards, so elements are visited by delay, not in request order: in
    // menuanim shadebg (5) is requested before title (4.85).
    std::stable_sort(byDelay.begin(), byDelay.end(), [](const Request& a, const Request& b) { return a.delay < b.delay; });
    for (const Request& r : byDelay) {
      SCOPED_TRACE(r.element);
      runUntil(r.delay - 0.02);
      Transform& t = named(std::string("Canvas/") + r.element).transform();
      // Supplies the axes the request leaves out. In menuanim title is element 4, resting at (60,
      // 130, 0), so it waits at (-1500, 130, 0).
      Vec3 rest = restingPlace(indexOf(r.element));
      if (r.op == kScaleFrom)
        EXPECT_EQ(t.localScale(), Vec3(0, 0, 1));
      else
        EXPECT_EQ(t.position(), Vec3(r.x.value_or(rest.x), r.y.value_or(rest.y), rest.z));
    }
    // The end of the latest motion, 5.5 + 1 = 6.5 s for menuanim.
    float last = 0;
    for (const Request& r : s.requests) last = std::max(last, r.delay + r.time);
    runUntil(last);
    // Compared for exact equality, so easing may leave no rounding remainder in position or scale.
    for (size_t i = 0; i < s.elements.size(); ++i) {
      Transform& t = named(std::string("Canvas/") + s.elements[i]).transform();
      EXPECT_EQ(t.localPosition(), restingPlace(i)) << s.elements[i];
      EXPECT_EQ(t.localScale(), Vec3(1, 2, 1)) << s.elements[i];
    }
    EXPECT_TRUE(motions().empty());
  }
}

TEST_F(EntranceTest, MenusWriteTheStartingTotalOnlyWhenNoneIsStoredAndShowIt) {
  // A stored 0 counts as a total: it is shown as "0" and not replaced by 2000.
  struct Case {
    std::optional<int32_t> stored;
    const char* label;
    int writes;
  } cases[] = {{std::nullopt, "2000", 1}, {0, "0", 0}, {750, "750", 0}};
  for (const char* cls : {"menuanim", "Newmenuanim"}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(cls) + " with " + (c.stored ? std::to_string(*c.stored) : "no total"));
      makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
      if (c.stored) Store::setInt("TotalCoins", *c.stored);
      int writes = 0;
      // Set after the case's own setInt, so writes counts just what the component stores; the
      // comparison adds 1 or 0.
      engine->store().setObserver([&](const std::string& key, const StoredValue&) { writes += key == "TotalCoins"; });
      // Compared as std::string, because == on two const char* would compare addresses.
      buildScreen(*std::find_if(screens().begin(), screens().end(), [&](const Screen& s) { return s.cls == std::string(cls); }));
      frames(3);
      EXPECT_EQ(writes, c.writes);
      EXPECT_EQ(coinLabel(), c.label);
      EXPECT_EQ(Store::getInt("TotalCoins"), c.stored.value_or(2000));
    }
  }
}

TEST_F(EntranceTest, AMissingElementEndsTheFirstFrameAtItsRequest) {
  const Screen& menu = screens()[0];
  buildScreen(menu, {"Play"});
  // The requests go shadebg, title, total, Play. The unassigned Play ends the call there, so the
  // three before it stand and nothing after it happens.
  frames(1);
  ASSERT_EQ(motions().size(), 3u);  // shade, title and coin panel; not the play, sound and more buttons
  EXPECT_EQ(motions()[2].target->name, "total");
  EXPECT_EQ(Store::getInt("TotalCoins"), 2000);  // written before the requests
  EXPECT_EQ(coinLabel(), "?");                   // after them: never set
}

TEST_F(EntranceTest, HidingAndShowingAgainDoesNotReplayTheEntrance) {
  buildScreen(screens()[2]);
  frames(1);
  // The last motion ends at 1.7 + 1 = 2.7 s, so by 3 s the entrance is over and any motion found
  // later would be a replay.
  runUntil(3);
  named("Canvas").setActive(false);
  frames(2);
  named("Canvas").setActive(true);
  frames(2);
  EXPECT_TRUE(motions().empty());
  EXPECT_EQ(named("Canvas/Title").transform().localPosition(), restingPlace(0));
}
