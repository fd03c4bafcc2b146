#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace game {

// The look of one level, read from content/themes/NAME.json: its name and hint, sky, light,
// fog, ground and road materials, and the props that stand along the road. The generator
// builds the same kind of scene from any theme; what sets the places apart lives here.
struct LevelTheme {
  // One mesh of a prop, in the prop's frame: +X points away from the road, +Z along it.
  struct Part {
    std::string shape;
    zd::Vec3 position{0}, rotation{0}, scale{1};
    zd::Color color{};
    bool castShadows = true;
    bool overRoad = false;  // may reach over the road: a lamp's arm, its pool of light
  };
  // A row of one prop along the road, every `spacing` metres from `from`, `setback` metres
  // from the centre line on the chosen sides. A prop that would stand on the road, in the
  // garage's ground, in a swamp or too near another road stretch is left out.
  struct Prop {
    std::string name;
    std::vector<Part> parts;
    float spacing = 30, from = 15, setback = 13;
    std::vector<int> sides{-1, 1};                            // -1 left of the driving direction, +1 right
    float jitterAlong = 0, jitterSetback = 0, jitterYaw = 0;  // the level's draw varies each prop by up to these
    zd::Vec3 colliderSize{0};                                 // a box collider at the prop's foot, when not zero
    std::vector<zd::Color> palette;                           // when given, the first part takes one of these colours per prop
  };

  std::string file;   // where it was read from, for messages
  std::string level;  // the level it dresses: "Level1" … "Level5"
  std::string title;  // the level's name as the player reads it
  std::string hint;   // one line, shown with the title

  // What a finish must reach for each medal: at least `coins` and at most `seconds` from the
  // level's first frame to the finish. Bronze, silver, gold; a medal without figures is not given.
  struct Medal {
    int32_t coins = 0;
    float seconds = 0;  // 0: no such medal on this level
  };
  static constexpr const char* kMedalNames[] = {"bronze", "silver", "gold"};
  std::array<Medal, 3> medals{};
  // 0 none, 1 bronze, 2 silver, 3 gold: the highest medal the finish reached.
  int32_t medalFor(int32_t coins, double seconds) const;

  zd::Color sky{0.53f, 0.78f, 0.96f, 1};        // at the zenith; the horizon takes the fog colour
  zd::Vec3 sunDirection{-0.35f, -1.0f, 0.45f};  // the way the light travels (sun or moon)
  zd::Color sunColor{1, 0.96f, 0.86f, 1};
  zd::Color ambient{0.5f, 0.55f, 0.62f, 1};
  zd::Color fog{0.75f, 0.86f, 0.95f, 1};
  float fogStart = 90, fogEnd = 320;
  float moonRadius = 0;       // degrees; a moon in the sky, 0 for none
  zd::Vec3 moonDirection{0};  // the way to it; zero: where the light comes from
  zd::Color moonColor{0.86f, 0.88f, 0.95f, 1};

  zd::Color ground{0.36f, 0.62f, 0.27f, 1};
  zd::Color verge{0.3f, 0.5f, 0.22f, 1};  // a strip each side of the asphalt
  float vergeWidth = 0;                   // 0: none
  zd::Color asphalt{0.23f, 0.23f, 0.25f, 1};
  zd::Color edgeLine{0.92f, 0.92f, 0.9f, 1};
  zd::Color centreLine{0.96f, 0.9f, 0.55f, 1};
  bool headlights = false;  // the cars light the road ahead

  std::vector<Prop> props;

  // Throws std::runtime_error naming the file and the key at fault.
  static LevelTheme load(const std::filesystem::path& file);
  static LevelTheme parse(const nlohmann::json& j, const std::string& file);
  // The theme among dir's *.json that dresses `scene` (names it in "level"). A file that does not
  // read is told to `skipped` and passed over. The running game gives its content's themes/, so
  // an installed copy reads its own files.
  static std::optional<LevelTheme> dressing(const std::filesystem::path& dir, const std::string& scene,
                                            const std::function<void(const std::string&)>& skipped = {});
  static std::filesystem::path directory();  // the source tree's content/themes/, for the generator
};

}  // namespace game
