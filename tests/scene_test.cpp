#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/core/ContentError.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"

using namespace zd;

namespace {

// Sees its fields already set when it wakes.
class Probe : public Component {
 public:
  Ref<GameObject> target;
  Ref<Probe> peer;
  int32_t count = 0;
  std::string label;
  std::string seenOnAwake;
  // Keeps the target's name as it was at wake time, so a test can later tell a reference resolved
  // before waking from one filled in afterwards, which would leave "(none)" here.
  void awake() override { seenOnAwake = target.valid() ? target->name : "(none)"; }
  // These strings are the keys a scene may use under "fields"; seenOnAwake is left out, so content
  // cannot set it and only awake() writes it.
  static void reflect(ClassBuilder<Probe>& c) {
    c.field("target", &Probe::target).field("peer", &Probe::peer).field("count", &Probe::count).field("label", &Probe::label);
  }
};
ZD_REGISTER_COMPONENT(Probe);

}  // namespace

class SceneTest : public EngineFixture {};

TEST_F(SceneTest, BuildsObjectsFieldsAndReferencesBeforeAnythingWakes) {
  engine->start("Wiring");
  GameObject* garage = engine->world.find("Garage");
  ASSERT_NE(garage, nullptr);
  auto* probe = garage->getComponent<Probe>();
  EXPECT_EQ(probe->seenOnAwake, "Car2");
  EXPECT_EQ(probe->count, 7);
  EXPECT_EQ(probe->label, "hi");
  EXPECT_EQ(probe->peer.raw(), engine->world.find("Other")->getComponent<Probe>());
  // Garage's peer is the probe on Other, and Other's target is Garage, so neither waking order
  // would satisfy both objects unless references are resolved first.
  EXPECT_EQ(engine->world.find("Other")->getComponent<Probe>()->seenOnAwake, "Garage");
  GameObject* car = garage->findChild("Car2");
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(car->tag, "Car2");
  // The child's local (0,0,2) turned by the parent's 90° yaw lands at +X.
  Vec3 p = car->transform().position();
  // The turned offset is (2,0,0), so an unscaled parent supplies the remaining 1 of x and all 3 of
  // z.
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  EXPECT_EQ(engine->world.findWithTag("Cube")->getComponent<Probe>()->seenOnAwake, "Car2");
}

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrameAndKeepsKeptAliveObjects) {
  engine->start("Wiring");
  GameObject& keeper = object("Keeper");
  engine->world.keepAlive(keeper);
  // Held as a Ref because validity is asked again after the object is gone, when a raw pointer
  // would dangle.
  Ref<GameObject> garage = engine->world.find("Garage");
  Scenes::load("Empty");
  EXPECT_TRUE(garage.valid());
  EXPECT_EQ(Scenes::activeName(), "Wiring");
  frames(1);
  EXPECT_FALSE(garage.valid());
  EXPECT_EQ(Scenes::activeName(), "Empty");
  // Comparing addresses proves the same object survived, not a new one with the same name.
  EXPECT_EQ(engine->world.find("Keeper"), &keeper);
}

TEST_F(SceneTest, ContentErrorsNameTheFileObjectComponentAndField) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "object \"A\", component \"Nope\": unknown component class"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cnt": 1}}]}]})",
       "field \"cnt\": unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "x"}}]}]})",
       "field \"count\": expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": "B/C"}}]}]})",
       "no object at path \"B/C\""},
      {R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})", "an object under \"A\" has no \"name\""},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "object \"A\": unknown key \"colour\""},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "\"position\" must be [x, y, z]"},
      {R"({"objects": [{"prefab": "../x"}]})", "\"prefab\" must name a prefab"},
      {R"({"things": []})", "needs an \"objects\" list"},
      // Errors inside a child: the whole tree is discarded once, through its root.
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "bogus": 1}]}]})", "object \"A/B\": unknown key \"bogus\""},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]}]}]})",
       "object \"A/B/C\", component \"Probe\", field \"count\": expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 2147483648}}]}]})",
       "expected a 32-bit integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": -2147483649}}]}]})",
       "expected a 32-bit integer"},
      {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})", "\"position\": expected a number a float can hold"},
      {R"({"objects": [{"name": "A", "image": {"color": [1, 1, -1e300]}}]})",
       "field \"color\": expected a number a float can hold"},
      // Closed sets are read when the scene loads, not when the object enters the world.
      {R"({"objects": [{"name": "A", "collider": {"shape": "cone"}}]})",
       "object \"A\", component \"Collider\", field \"shape\": \"cone\" is not one of \"box\", \"sphere\", \"capsule\", "
       "\"mesh\""},
      {R"({"objects": [{"name": "A", "active": false, "children": [{"name": "B", "collider": {"shape": "Box"}}]}]})",
       "object \"A/B\", component \"Collider\", field \"shape\": \"Box\" is not one of"},
      {R"({"objects": [{"name": "A", "collider": {"shape": 1}}]})", "field \"shape\": expected a string"},
      {R"({"objects": [{"name": "A", "body": {"type": "ghost"}, "collider": {}}]})",
       "component \"Rigidbody\", field \"type\": \"ghost\" is not one of \"dynamic\", \"kinematic\", \"static\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"shape": "teapot"}}]}]})",
       "component \"MeshRenderer\", field \"shape\": \"teapot\" is not one of \"box\", \"sphere\""},
  };
  for (auto& c : cases) {
    size_t before = engine->world.objects().size();
    try {
      SceneLoader(engine->world).build(nlohmann::json::parse(c.json), 99, "x.json");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("x.json", 0), 0u) << e.what();
    }
    EXPECT_EQ(engine->world.objects().size(), before) << "a failed build leaves nothing behind";
  }
}

TEST_F(SceneTest, NumbersNoDoubleHoldsAreErrorsWithLineAndColumn) {
  // A double ends near 1.8e308, so these fail while the text is parsed, before any field type
  // matters.
  for (const char* big : {"1e309", "-1e309", "1e99999"}) {
    std::string text = std::string("{\"objects\": [\n  {\"name\": \"A\", \"position\": [") + big + ", 0, 0]}]}";
    try {
      SceneLoader::parse(text, "x.json");
      ADD_FAILURE() << big;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("x.json:2:"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("number out of range"), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneTest, SyntaxErrorsGiveLineAndColumn) {
  auto file = std::filesystem::temp_directory_path() / ("zdrive-bad-scene-" + std::to_string(getpid()) + ".json");
  std::ofstream(file) << "{\n  \"objects\": [\n    {\"name\": }\n";
  try {
    SceneLoader::readFile(file);
    ADD_FAILURE();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string() + ":3:"), std::string::npos) << e.what();
  }
}

namespace {

// A chain of objects, each the only child of the one before: depth 1 is a lone root.
std::string objectChain(size_t depth) {
  std::string text = "{\"objects\": [";
  for (size_t i = 0; i < depth; ++i)
    text += std::string(i ? ", \"children\": [" : "") + "{\"name\": \"n" + std::to_string(i) + "\"";
  for (size_t i = 0; i < depth; ++i) text += i + 1 < depth ? "}]" : "}";
  return text + "]}";
}

std::string errorOfParse(const std::string& text) {
  try {
    SceneLoader::parse(text, "x.json");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST_F(SceneTest, NestingBeyondTheLimitIsRefusedWhereItStarts) {
  const size_t limit = SceneLoader::kMaxObjectDepth;
  std::string deepField = "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"label\": " +
                          std::string(100000, '[') + std::string(100000, ']') + "}}]}]}";
  struct Case {
    std::string text;
    std::string says;  // empty: accepted
  } cases[] = {
      {objectChain(limit), ""},
      {objectChain(limit + 1), "objects nested deeper than 64 levels"},
      {objectChain(200000), "objects nested deeper than 64 levels"},  // far past what the stack would hold
      {deepField, "nested deeper than 256 levels"},
      {"{\"objects\": [], \"deep\": " + std::string(300, '[') + std::string(300, ']') + "}", "nested deeper than 256 levels"},
  };
  for (auto& c : cases) {
    std::string error = errorOfParse(c.text);
    if (c.says.empty()) {
      EXPECT_EQ(error, "");
      continue;
    }
    EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 200);
    // Line 1, at the first bracket past the limit.
    ASSERT_EQ(error.rfind("x.json:1:", 0), 0u) << error.substr(0, 200);
    size_t column = std::stoul(error.substr(std::string("x.json:1:").size()));
    ASSERT_LE(column, c.text.size());
    EXPECT_TRUE(c.text[column - 1] == '{' || c.text[column - 1] == '[') << error;
  }
}

TEST_F(SceneTest, ADeepestAllowedChainBuildsWithItsWholePath) {
  const size_t limit = SceneLoader::kMaxObjectDepth;
  SceneLoader(engine->world).build(SceneLoader::parse(objectChain(limit), "x.json"), 99, "x.json");
  std::string path = "n0";
  for (size_t i = 1; i < limit; ++i) path += "/n" + std::to_string(i);
  GameObject* deepest = engine->world.findByPath(path, 99);
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(deepest->path(), path);
}

TEST_F(SceneTest, AKeyGivenTwiceInOneObjectIsRefusedAtTheSecond) {
  struct Case {
    std::string text;
    std::string says;  // empty: accepted
  } cases[] = {
      {"{\"objects\": [{\"name\": \"A\",\n \"name\": \"B\"}]}", "x.json:2:2: duplicate key \"name\""},
      {"{\"objects\": [], \"objects\": []}", "x.json:1:17: duplicate key \"objects\""},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"count\": 1, \"count\": 2}}]}]}",
       "x.json:1:84: duplicate key \"count\""},
      {R"({"a\"b": 1, "a\"b": 2})", "x.json:1:13: duplicate key \"a\\\"b\""},  // the escaped quote does not end the key
      {R"({"a\\": 1, "a\\": 2})", "x.json:1:12: duplicate key \"a\\\\\""},     // nor does an escaped backslash hide its end
      // The same key in sibling and nested objects is no duplicate.
      {R"({"objects": [{"name": "A", "children": [{"name": "A"}]}, {"name": "A"}]})", ""},
  };
  for (auto& c : cases) {
    std::string error = errorOfParse(c.text);
    if (c.says.empty())
      EXPECT_EQ(error, "") << c.text;
    else
      EXPECT_EQ(error, c.says) << c.text;
  }
}
