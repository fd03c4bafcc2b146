// Every key the game keeps in its progress store, with its type: the one table of them.
// Each key is fixed by stored progress: players' saves hold these exact spellings ("menufirsrtime",
// "TotalCharectersUnlocked" included), so a renamed key loses that value for every player.
// docs/game.md says who writes and reads each.
#include <string_view>

#include "platform/store/StoredKeys.h"

namespace game {

namespace {

using Type = zd::StoredKeys::Type;

const bool declared [[maybe_unused]] = [] {
  const std::pair<const char*, Type> keys[] = {
      {"TotalCoins", Type::Int},    {"Coins", Type::Int},       {"CarBuy", Type::Int},
      {"BikeBuy1", Type::Int},      {"BikeBuy2", Type::Int},    {"TotalCharectersUnlocked", Type::Int},
      {"menufirsrtime", Type::Int}, {"isFirstTime", Type::Int}, {"CurrentLevel", Type::Int},
      {"health", Type::Int},        {"Sound", Type::String},    {"OneTimeSoundCheck", Type::Int},
      {"Controls", Type::String},   // zd::ControlSettings: the driving preset, left-handed
      {"Fullscreen", Type::Int},    // zd::WindowHooks: 1 when the window was last fullscreen
      {"Vibration", Type::String},  // VibrationSwitch: "Off" keeps crashes from buzzing the device
      {"Ghost", Type::String},      // GhostSwitch: "Off" keeps the best run's ghost out of the levels
      {"Quality", Type::String},    // QualitySwitch: "Sharp" or "Fast" fixes the 3D view's scale
      {"Language", Type::String},   // LanguageSwitch: the code of the language chosen ("de"); absent: the system's
  };
  // Coins are only ever earned or spent: two copies of the game open at once both keep theirs.
  for (auto& [key, type] : keys) zd::StoredKeys::declare(key, type, std::string_view(key) == "TotalCoins");
  return true;
}();

}  // namespace

}  // namespace game
