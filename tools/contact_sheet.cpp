// Tiles screenshots into one contact sheet, each shrunk to the same cell height, rows of COLUMNS.
//   contact_sheet OUT.png|OUT.jpg COLUMNS CELL_HEIGHT IMAGE.png…   (.jpg: a JPEG, a fifth of the size)
// Exit 0 when written, 2 for bad arguments or an unreadable image.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/PixelImage.h"

namespace {

// Each input image is decoded, shrunk to a Cell and freed before the next is read, so only the
// small copies stay in memory. Once all the cells are known, main measures the rows, allocates the
// sheet and copies the cells in, left to right and top to bottom. A Cell holds tightly packed RGBA
// rows, the sheet's own pixel layout, so its rows are copied without conversion.
struct Cell {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// Box filter: each cell pixel is the mean of the source pixels it covers.
Cell shrink(const unsigned char* src, int w, int h, int cellHeight) {
  Cell c;
  c.height = std::min(cellHeight, h);
  // Rounds down, but never to zero: 1280x720 at height 180 gives 1280 * 180 / 720 = 320. An image
  // lower than cellHeight keeps its own size.
  c.width = std::max(1, w * c.height / h);
  c.rgba.assign(static_cast<size_t>(c.width) * c.height * 4, 255);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      // With 1280 columns shrunk to 320, x = 1 averages source columns 4 to 7, as x1 is exclusive.
      // At least one column and one row are taken, so n can't be zero.
      int x0 = x * w / c.width, x1 = std::max(x0 + 1, (x + 1) * w / c.width);
      int y0 = y * h / c.height, y1 = std::max(y0 + 1, (y + 1) * h / c.height);
      long sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int k = 0; k < 3; ++k) sum[k] += src[(static_cast<size_t>(sy) * w + sx) * 3 + k];
      long n = static_cast<long>(x1 - x0) * (y1 - y0);
      for (int k = 0; k < 3; ++k) c.rgba[(static_cast<size_t>(y) * c.width + x) * 4 + k] = static_cast<unsigned char>(sum[k] / n);
    }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: contact_sheet OUT.png|OUT.jpg COLUMNS CELL_HEIGHT IMAGE.png...\n");
    return 2;
  }
  const int columns = std::atoi(argv[2]), cellHeight = std::atoi(argv[3]);
  if (columns < 1 || cellHeight < 8) {
    std::fprintf(stderr, "contact_sheet: COLUMNS must be at least 1 and CELL_HEIGHT at least 8\n");
    return 2;
  }
  constexpr int gap = 8;
  std::vector<Cell> cells;
  for (int i = 4; i < argc; ++i) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(argv[i], &w, &h, &n, 3);
    if (!data) {
      std::fprintf(stderr, "contact_sheet: %s: cannot be read as an image\n", argv[i]);
      return 2;
    }
    cells.push_back(shrink(data, w, h, cellHeight));
    stbi_image_free(data);
  }
  // Rows as wide as their cells; the sheet as wide as its widest row.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  int sheetWidth = 0;
  for (int r = 0; r < rows; ++r) {
    int w = gap;
    for (int c = r * columns; c < std::min<int>(cells.size(), (r + 1) * columns); ++c) w += cells[c].width + gap;
    sheetWidth = std::max(sheetWidth, w);
  }
  zd::PixelImage sheet;
  sheet.width = sheetWidth;
  sheet.height = gap + rows * (cellHeight + gap);
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
  for (size_t i = 3; i < sheet.pixels.size(); i += 4) sheet.pixels[i] = 255;
  int x = gap, y = gap;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0 && i % columns == 0) x = gap, y += cellHeight + gap;
    const Cell& c = cells[i];
    for (int row = 0; row < c.height; ++row)
      std::copy_n(&c.rgba[static_cast<size_t>(row) * c.width * 4], c.width * 4,
                  &sheet.pixels[(static_cast<size_t>(y + row) * sheet.width + x) * 4]);
    x += c.width + gap;
  }
  const std::string out = argv[1];
  if (out.size() > 4 && out.compare(out.size() - 4, 4, ".jpg") == 0) {
    if (!stbi_write_jpg(out.c_str(), sheet.width, sheet.height, 4, sheet.pixels.data(), 88)) {
      std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
      return 2;
    }
    return 0;
  }
  std::string error;
  if (!sheet.savePng(argv[1], error)) {
    std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
