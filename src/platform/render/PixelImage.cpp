/*
 * Writes an image to disk as a PNG, first checking that its size and byte count agree.
 */
#include "platform/render/PixelImage.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace zd {

bool PixelImage::savePng(const std::string& path, std::string& error) const {
  // A 2 x 3 picture must hold 24 bytes, four a pixel; the writer reads that many unchecked.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "png: empty or malformed image for " + path;
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
    error = "png: cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace zd
