// Every game component is named by some content (a scene, a prefab or a stage of the level
// generator), or it is on a short list of kept classes with the reason it stays.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/levelgen/LevelSceneGenerator.h"
#include "platform/core/Registry.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// The game's documented components that the shipped content does not place today; docs/game.md
// says what each is for.
const Names kKeptUnused = {
    "CameraController",  // look camera driven by the "Hor"/"Ver" axes
    "Car3colliders",     // the car-zone component without behaviour
    "FixedButton",       // press-state button: records only whether it is held
    "destzombie",        // a zombie removing itself on hitting an "Enemy"
    "gameobjectRoate",   // tilt by vertical pointer drags
    "menuanim",          // the main menu's full entrance, beside the shipped Newmenuanim
    "rotatecamera",      // a camera turning for 15.5 s, then still
};

std::string demangled(const std::type_index& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 ? name.get() : type.name();
}

Names registeredGameClasses() {
  Names names;
  for (const std::string& n : zd::Registry::get().classNames())
    if (demangled(zd::Registry::get().find(n)->type).starts_with("game::")) names.insert(n);
  return names;
}

void collectComponentTypes(const nlohmann::ordered_json& j, Names& into) {
  if (j.is_object()) {
    if (auto c = j.find("components"); c != j.end() && c->is_array())
      for (const auto& entry : *c)
        if (entry.contains("type") && entry["type"].is_string()) into.insert(entry["type"].get<std::string>());
    for (const auto& [key, value] : j.items()) collectComponentTypes(value, into);
  } else if (j.is_array()) {
    for (const auto& value : j) collectComponentTypes(value, into);
  }
}

Names namedByContent() {
  Names names;
  for (const char* folder : {"scenes", "prefabs"})
    for (const auto& entry : fs::directory_iterator(fs::path(ZDRIVE_CONTENT_DIR) / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      collectComponentTypes(nlohmann::ordered_json::parse(in), names);
    }
  // Every stage of the generator, the car cameras a layout may choose included.
  for (game::LevelLayout layout : game::LevelLayout::all())
    for (const char* camera : {"newsmoothfollow", "NewFollowCamera", "SmooothCameraold"}) {
      layout.carCamera = camera;
      collectComponentTypes(game::LevelSceneGenerator(layout).scene(), names);
    }
  return names;
}

TEST(ContentModel, EveryGameClassIsNamedByContentOrKeptOnPurpose) {
  const Names registered = registeredGameClasses();
  ASSERT_FALSE(registered.empty());
  const Names used = namedByContent();
  Names unused;
  for (const std::string& n : registered)
    if (!used.count(n)) unused.insert(n);
  EXPECT_EQ(unused, kKeptUnused) << "a class no content names needs a reason on the kept list; a kept class now used leaves it";
  for (const std::string& n : kKeptUnused) EXPECT_TRUE(registered.count(n)) << n << " is kept but no longer registered";
}

}  // namespace
