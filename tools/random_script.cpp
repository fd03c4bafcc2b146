// Writes a headless input script of random play to stdout, for soak runs:
//   random_script SECONDS SEED [CONTENT_DIR]
// Taps and holds on the UI elements the scenes and prefabs name, fingers and the mouse at random
// places, keys, and answers to rewarded videos, a few every second of game time.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The names come from walking the JSON trees of scenes and prefabs, where an object counts if it
// has both a rect and a string name. main then draws random actions at advancing times and files
// their lines in a map sorted by time, which is printed at the end. One seeded generator feeds
// every choice, so adding or moving a draw changes the rest of the script for a given seed.
void collectUiNames(const nlohmann::json& object, std::set<std::string>& names) {
  if (!object.is_object()) return;
  if (object.contains("rect") && object.contains("name") && object["name"].is_string())
    names.insert(object["name"].get<std::string>());
  for (const char* list : {"objects", "children"}) {
    if (object.contains(list) && object[list].is_array())
      for (const auto& child : object[list]) collectUiNames(child, names);
  }
}

bool plainName(const std::string& name) {
  return !name.empty() && name.find_first_of(" \t#") == std::string::npos;  // one script word
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: random_script SECONDS SEED [CONTENT_DIR]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  const std::filesystem::path content = argc > 3 ? argv[3] : ZDRIVE_CONTENT_DIR;

  std::set<std::string> found;
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const auto& entry : std::filesystem::directory_iterator(content / folder)) {
      std::ifstream in(entry.path());
      collectUiNames(nlohmann::json::parse(in, nullptr, false), found);
    }
  }
  // Replay opens a second, whole engine for the watch: a one-time step of a few megabytes (eight
  // watches in one process take what one takes) that the soak's peak-against-peak reading would
  // take for growth whenever the first watch fell in its second half.
  found.erase("Replay");
  std::vector<std::string> names;
  for (const auto& name : found)
    if (plainName(name)) names.push_back(name);
  if (names.empty()) {
    std::fprintf(stderr, "random_script: no UI elements in %s\n", content.c_str());
    return 1;
  }

  const char* keys[] = {"escape", "up", "down", "left", "right", "space", "a", "d", "s", "w", "p", "z"};
  const char* results[] = {"finish", "skip", "fail"};
  auto pick = [&](auto& list) -> const auto& { return list[random() % std::size(list)]; };
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  auto x = [&] { return int(uniform(0, 1280)); };
  auto y = [&] { return int(uniform(0, 720)); };

  // Each action's later lines (a finger's moves and release) go out in time order with the rest.
  std::multimap<double, std::string> lines;
  for (double t = 0.1; t < seconds; t += uniform(0.05, 0.6)) {
    const int kind = int(random() % 100);
    const double hold = uniform(0.05, 3.0);
    const int finger = int(random() % 3);
    auto at = [&](double when, const std::string& action) { lines.emplace(when, action); };
    if (kind < 40) {
      at(t, "tap " + pick(names));
    } else if (kind < 60) {
      const std::string name = pick(names);
      at(t, "touchui " + std::to_string(finger) + " down " + name);
      at(t + hold / 2, "touchui " + std::to_string(finger) + " move " + name + " " + std::to_string(x() / 10 - 64) + " " +
                           std::to_string(y() / 10 - 36));
      at(t + hold, "touchui " + std::to_string(finger) + " up " + name);
    } else if (kind < 72) {
      const std::string id = std::to_string(finger + 3);  // apart from the touchui fingers
      at(t, "touch " + id + " down " + std::to_string(x()) + " " + std::to_string(y()));
      at(t + hold / 2, "touch " + id + " move " + std::to_string(x()) + " " + std::to_string(y()));
      at(t + hold, "touch " + id + " up " + std::to_string(x()) + " " + std::to_string(y()));
    } else if (kind < 84) {
      at(t, std::string("key ") + pick(keys));
    } else if (kind < 90) {
      const std::string key = pick(keys);
      at(t, "keydown " + key);
      at(t + hold, "keyup " + key);
    } else if (kind < 96) {
      at(t, "mouse move " + std::to_string(x()) + " " + std::to_string(y()));
      at(t + 0.02, "mouse down 0");
      at(t + 0.02 + hold / 4, "mouse up 0");
    } else {
      at(t, std::string("video ") + pick(results));
    }
  }
  for (const auto& [t, action] : lines) {
    if (t < seconds) std::printf("at %.3f %s\n", t, action.c_str());
  }
  return 0;
}
