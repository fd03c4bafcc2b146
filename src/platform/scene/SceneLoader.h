#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace zd {

class World;

// Builds a scene's objects from its JSON description. Every field is set before any
// component wakes; an unknown class, field or path is a ContentError naming the place.
class SceneLoader {
 public:
  // Deeper content is refused at parse, with its line and column: objects inside "children"
  // lists, and any JSON nesting at all (a tree walk recurses once a level).
  static constexpr size_t kMaxObjectDepth = 64;
  static constexpr size_t kMaxNesting = 256;

  explicit SceneLoader(World& world) : world_(world) {}

  // Reads and parses a scene file; a syntax error names the file, line and column.
  static nlohmann::json readFile(const std::filesystem::path& file);
  static nlohmann::json parse(const std::string& text, const std::string& fileName);
  void build(const nlohmann::json& scene, int sceneId, const std::string& where);

 private:
  World& world_;
};

}  // namespace zd
