#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// Writes scene JSON for people to read and review: an object or list that fits on its line
// stays there, a longer one opens up with two-space indents.
class SceneJsonWriter {
 public:
  static constexpr size_t kLineWidth = 110;
  static std::string write(const nlohmann::ordered_json& scene);

 private:
  static std::string flat(const nlohmann::ordered_json& j);
  static void write(const nlohmann::ordered_json& j, size_t column, size_t indent, std::string& out);
};

}  // namespace game
