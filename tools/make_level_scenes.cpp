// Writes the generated level scenes, dressed by content/themes/, into the content folder:
//   make_level_scenes [CONTENT_DIR]     (default: the source tree's content/)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/levelgen/LevelSceneGenerator.h"

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : ZDRIVE_CONTENT_DIR;
  for (const game::LevelLayout& layout : game::LevelLayout::all()) {
    std::filesystem::path file = content / "scenes" / (layout.name + ".json");
    std::string text;
    try {
      text = game::LevelSceneGenerator(layout, content / "themes").text();
    } catch (const std::runtime_error& e) {  // a theme file at fault
      std::fprintf(stderr, "make_level_scenes: %s\n", e.what());
      return 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::fprintf(stderr, "make_level_scenes: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%s\n", file.string().c_str());
  }
  return 0;
}
