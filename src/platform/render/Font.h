#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderFrame.h"

struct stbtt_fontinfo;
struct stbtt_pack_context;

namespace zd {

// One glyph on screen: pixel corners (y down) and atlas texture coordinates.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

struct TextLine {
  float x;         // pen start
  float baseline;  // y of the baseline
  float width;     // advance width of the line
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  std::vector<TextLine> lines;
};

// A TrueType font with a single-channel glyph atlas. Each pixel size is baked into the atlas
// the first time it is laid out; when the atlas is full, the nearest baked size is scaled.
// Characters outside ASCII, Latin-1, a few signs and those the string tables use show as '?'.
class Font {
 public:
  static constexpr int kAtlasSize = 2048;

  static std::unique_ptr<Font> load(const std::string& path, std::string& error);
  // DejaVu Sans Bold: $ZDRIVE_FONT if set, else the copy in the content folder (fonts/).
  static std::unique_ptr<Font> loadDefault(std::string& error);
  static std::vector<std::string> defaultCandidates();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Whether `c` is among the characters baked for every size, and whether this font file draws it.
  static bool bakes(char32_t c);
  bool hasGlyph(char32_t c) const;

  float measure(std::string_view utf8, float pixelSize) const;  // width of the widest line
  float lineHeight(float pixelSize) const;                      // baseline to baseline
  float ascent(float pixelSize) const;
  float descent(float pixelSize) const;  // negative: below the baseline

  TextLayout layout(const UiText& text);

  const std::uint8_t* atlasPixels() const { return atlas_.data(); }
  std::uint64_t atlasVersion() const { return atlasVersion_; }  // changes when a size is baked
  Vec2 whiteUv() const;                                         // a texel that is always fully set, for solid shapes
  // The baked size that draws pixelSize, baking it now if the atlas has room; 0 if none fits.
  int bakedSizeFor(float pixelSize);

 private:
  struct BakedGlyph {
    std::uint16_t x0, y0, x1, y1;
    float xoff, yoff, xoff2, yoff2;
  };

  Font() = default;
  float emScale(float pixelSize) const;
  float advance(char32_t a, char32_t next, float pixelSize) const;
  bool bake(int size);

  std::vector<std::uint8_t> fileData_;
  std::unique_ptr<stbtt_fontinfo> info_;
  std::unique_ptr<stbtt_pack_context> pack_;
  std::vector<std::uint8_t> atlas_;
  std::uint64_t atlasVersion_ = 0;
  std::map<int, std::vector<BakedGlyph>> baked_;  // by pixel size, in the order of kGlyphSet
  std::vector<int> failedSizes_;
  int ascentUnits_ = 0, descentUnits_ = 0, lineGapUnits_ = 0;
};

}  // namespace zd
