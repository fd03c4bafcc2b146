// Lays screenshots out on one image, each at half size, in rows of COLUMNS, for the README:
//   contact_sheet OUT.png COLUMNS IN.png...
// Every input must have the size of the first.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/render/PixelImage.h"

namespace {

constexpr int kGap = 8;  // pixels between the pictures and round the edge

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

bool load(const char* path, Picture& out) {
  int channels = 0;
  unsigned char* data = stbi_load(path, &out.width, &out.height, &channels, 4);
  if (!data) return false;
  out.rgba.assign(data, data + size_t(out.width) * size_t(out.height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OUT.png COLUMNS IN.png...\n", argv[0]);
    return 2;
  }
  const int columns = std::atoi(argv[2]);
  if (columns < 1) {
    std::fprintf(stderr, "contact_sheet: COLUMNS must be a whole number above 0, not \"%s\"\n", argv[2]);
    return 2;
  }
  std::vector<Picture> pictures(size_t(argc - 3));
  for (int i = 3; i < argc; ++i) {
    Picture& p = pictures[size_t(i - 3)];
    if (!load(argv[i], p)) {
      std::fprintf(stderr, "contact_sheet: cannot read %s: %s\n", argv[i], stbi_failure_reason());
      return 1;
    }
    if (p.width != pictures[0].width || p.height != pictures[0].height) {
      std::fprintf(stderr, "contact_sheet: %s is %dx%d, not %dx%d like the first\n", argv[i], p.width, p.height,
                   pictures[0].width, pictures[0].height);
      return 1;
    }
  }
  const int cellW = pictures[0].width / 2, cellH = pictures[0].height / 2;
  const int rows = (int(pictures.size()) + columns - 1) / columns;
  const int usedColumns = std::min(columns, int(pictures.size()));
  zd::PixelImage sheet;
  sheet.width = kGap + usedColumns * (cellW + kGap);
  sheet.height = kGap + rows * (cellH + kGap);
  sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
  for (size_t i = 3; i < sheet.pixels.size(); i += 4) sheet.pixels[i] = 255;  // opaque black between
  for (size_t n = 0; n < pictures.size(); ++n) {
    const Picture& p = pictures[n];
    const int x0 = kGap + int(n % size_t(columns)) * (cellW + kGap), y0 = kGap + int(n / size_t(columns)) * (cellH + kGap);
    for (int y = 0; y < cellH; ++y)
      for (int x = 0; x < cellW; ++x)
        for (int c = 0; c < 4; ++c) {  // the mean of each 2 x 2 block
          auto at = [&](int dx, int dy) { return int(p.rgba[(size_t(2 * y + dy) * size_t(p.width) + size_t(2 * x + dx)) * 4 + size_t(c)]); };
          int sum = at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1);
          sheet.pixels[(size_t(y0 + y) * size_t(sheet.width) + size_t(x0 + x)) * 4 + size_t(c)] = static_cast<unsigned char>((sum + 2) / 4);
        }
  }
  std::string error;
  if (!sheet.savePng(argv[1], error)) {
    std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
