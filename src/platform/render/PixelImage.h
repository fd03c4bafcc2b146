#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zd {

// RGBA8 pixels, top row first.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  // Returns false and sets error when the file cannot be written.
  bool savePng(const std::string& path, std::string& error) const;
};

}  // namespace zd
