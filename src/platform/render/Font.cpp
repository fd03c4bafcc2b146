#include "platform/render/Font.h"

#include "platform/os/ContentPaths.h"
#include "platform/text/Strings.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_RECT_PACK_IMPLEMENTATION
#include "stb_rect_pack.h"
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
#pragma GCC diagnostic pop

namespace zd {

namespace {

constexpr int kMinBakedSize = 4;
constexpr int kMaxBakedSize = 160;  // larger text scales this one
// The packer is told the atlas is this much shorter, so no glyph can overwrite the white texels.
constexpr int kReservedRows = 4;    // bottom rows of the atlas: the white texels

// The characters baked for every size, sorted: ASCII, Latin-1 and a few signs, and whatever else
// the string tables use (Turkish, Polish, Cyrillic letters), so a size costs the atlas no more
// than the shipped languages need. The browser build's font holds these only
// (cmake/FontSubset.cmake): a new sign goes there too.
const std::vector<int>& glyphSet() {
  static const std::vector<int> set = [] {
    std::vector<int> s;
    for (int c = 32; c <= 126; ++c) s.push_back(c);
    for (int c = 160; c <= 255; ++c) s.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2192, 0x2212}) s.push_back(c);
    for (char32_t c : Strings::shippedCharacters(ContentPaths::contentDir()))
      if (c > 255) s.push_back(static_cast<int>(c));
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
  }();
  return set;
}

// Unknown characters show as '?'.
size_t glyphIndex(char32_t c) {
  const auto& set = glyphSet();
  auto it = std::lower_bound(set.begin(), set.end(), static_cast<int>(c));
  // '?' is in the set, so this second search succeeds and the result is a valid index for any
  // input.
  if (it == set.end() || *it != static_cast<int>(c)) it = std::lower_bound(set.begin(), set.end(), int('?'));
  return static_cast<size_t>(it - set.begin());
}

// Substituting before measuring makes widths and kerning those of the '?' that is drawn, not of
// the character it replaces.
char32_t shown(char32_t c) { return static_cast<char32_t>(glyphSet()[glyphIndex(c)]); }

std::vector<std::u32string> splitLines(std::string_view utf8) {
  std::vector<std::u32string> lines(1);
  for (char32_t c : Utf8::decode(utf8)) {
    if (c == U'\n')
      lines.emplace_back();
    else if (c != U'\r')
      lines.back().push_back(shown(c));
  }
  return lines;
}

}  // namespace

Font::~Font() {
  // pack_ is null when loading stopped before packing began, and load() resets it when PackBegin
  // fails, so only a started context is ended.
  if (pack_) stbtt_PackEnd(pack_.get());
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "font: cannot open " + path;
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->fileData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->info_ = std::make_unique<stbtt_fontinfo>();
  const unsigned char* data = font->fileData_.data();
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (font->fileData_.size() < 12 || offset < 0 || !stbtt_InitFont(font->info_.get(), data, offset)) {
    error = "font: " + path + " is not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(font->info_.get(), &font->ascentUnits_, &font->descentUnits_, &font->lineGapUnits_);

  font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  font->pack_ = std::make_unique<stbtt_pack_context>();
  if (!stbtt_PackBegin(font->pack_.get(), font->atlas_.data(), kAtlasSize, kAtlasSize - kReservedRows, kAtlasSize, 1, nullptr)) {
    font->pack_.reset();
    error = "font: cannot start the glyph atlas";
    return nullptr;
  }
  for (int y = kAtlasSize - 3; y <= kAtlasSize - 2; ++y)
    for (int x = 1; x <= 2; ++x) font->atlas_[static_cast<size_t>(y) * kAtlasSize + static_cast<size_t>(x)] = 255;
  return font;
}

std::vector<std::string> Font::defaultCandidates() {
  std::vector<std::string> paths;
  if (const char* env = std::getenv("ZDRIVE_FONT"); env && *env) paths.emplace_back(env);
  // Shipped with the content, so no target depends on where a system keeps its fonts.
  paths.push_back((ContentPaths::contentDir() / "fonts" / "DejaVuSans-Bold.ttf").string());
  return paths;
}

std::unique_ptr<Font> Font::loadDefault(std::string& error) {
  std::error_code ec;
  for (const auto& path : defaultCandidates())
    if (std::filesystem::is_regular_file(path, ec)) return load(path, error);
  error = "font: DejaVu Sans Bold not found (or set ZDRIVE_FONT); looked in:";
  for (const auto& path : defaultCandidates()) error += " " + path;
  return nullptr;
}

bool Font::bakes(char32_t c) { return std::binary_search(glyphSet().begin(), glyphSet().end(), static_cast<int>(c)); }

bool Font::hasGlyph(char32_t c) const { return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c)) != 0; }

// Maps the em square to pixelSize, the same convention STBTT_POINT_SIZE selects in bake(), so
// advances and bitmaps agree in scale.
float Font::emScale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize); }

float Font::ascent(float pixelSize) const { return static_cast<float>(ascentUnits_) * emScale(pixelSize); }
float Font::descent(float pixelSize) const { return static_cast<float>(descentUnits_) * emScale(pixelSize); }
float Font::lineHeight(float pixelSize) const {
  // The descent is negative, so subtracting it adds: 1900, -500 and a gap of 0 give 2400 units.
  return static_cast<float>(ascentUnits_ - descentUnits_ + lineGapUnits_) * emScale(pixelSize);
}

float Font::advance(char32_t a, char32_t next, float pixelSize) const {
  int advanceUnits = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(a), &advanceUnits, &bearing);
  // A next of 0 marks the end of the line, where there is no pair to kern.
  int kern = next ? stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(a), static_cast<int>(next)) : 0;
  return static_cast<float>(advanceUnits + kern) * emScale(pixelSize);
}

float Font::measure(std::string_view utf8, float pixelSize) const {
  float widest = 0;
  for (const auto& line : splitLines(utf8)) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) w += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, pixelSize);
    widest = std::max(widest, w);
  }
  return widest;
}

Vec2 Font::whiteUv() const { return {2.0f / kAtlasSize, static_cast<float>(kAtlasSize - 2) / kAtlasSize}; }

bool Font::bake(int size) {
  const auto& set = glyphSet();
  std::vector<stbtt_packedchar> chars(set.size());
  std::vector<int> codepoints(set.begin(), set.end());
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(size));
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = chars.data();
  bool ok = stbtt_PackFontRanges(pack_.get(), fileData_.data(), 0, &range, 1) != 0;
  ++atlasVersion_;  // even a failed pack may have drawn some glyphs
  if (!ok) return false;
  std::vector<BakedGlyph> glyphs;
  glyphs.reserve(chars.size());
  for (const auto& c : chars) glyphs.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2});
  baked_[size] = std::move(glyphs);
  return true;
}

// Rounds to a whole size within the limits, so 13.4 uses 13 and 300 uses 160.
int Font::bakedSizeFor(float pixelSize) {
  int wanted = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinBakedSize, kMaxBakedSize);
  if (baked_.count(wanted)) return wanted;
  if (std::find(failedSizes_.begin(), failedSizes_.end(), wanted) == failedSizes_.end()) {
    if (bake(wanted)) return wanted;
    // Remembered so that a size the atlas had no room for is not packed again on every layout.
    failedSizes_.push_back(wanted);
  }
  int best = 0;
  for (const auto& [size, glyphs] : baked_)
    if (best == 0 || std::abs(size - wanted) < std::abs(best - wanted)) best = size;
  return best;  // 0 when nothing could be baked at all
}

TextLayout Font::layout(const UiText& text) {
  TextLayout out;
  if (text.pixelSize <= 0) return out;
  auto lines = splitLines(text.text);
  float size = text.pixelSize;
  // Runs from the top of the first line to the bottom of the last, with one line step between each
  // pair of baselines.
  float blockHeight = ascent(size) - descent(size) + lineHeight(size) * static_cast<float>(lines.size() - 1);
  float top = text.rect.y;
  if (text.verticalAlign == TextVerticalAlign::Middle) top += (text.rect.height - blockHeight) / 2;
  if (text.verticalAlign == TextVerticalAlign::Bottom) top += text.rect.height - blockHeight;

  int bakedSize = bakedSizeFor(size);
  const std::vector<BakedGlyph>* glyphs = bakedSize ? &baked_.at(bakedSize) : nullptr;
  // Stretches the bitmaps to the asked size: 200 pixel text drawn from the 160 bake gets 1.25.
  float k = bakedSize ? size / static_cast<float>(bakedSize) : 1.0f;
  // Whole-pixel placement is used only when bitmaps are drawn one to one, where it keeps them
  // sharp. Scaled or fractional sizes keep their exact positions.
  bool snap = bakedSize == static_cast<int>(std::lround(size)) && std::abs(size - std::round(size)) < 1e-3f;
  constexpr float texel = 1.0f / kAtlasSize;

  for (size_t n = 0; n < lines.size(); ++n) {
    const auto& line = lines[n];
    float width = 0;
    for (size_t i = 0; i < line.size(); ++i) width += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
    float x = text.rect.x;
    if (text.align == TextAlign::Center) x += (text.rect.width - width) / 2;
    if (text.align == TextAlign::Right) x += text.rect.width - width;
    float baseline = top + ascent(size) + lineHeight(size) * static_cast<float>(n);
    if (snap) {
      x = std::round(x);
      baseline = std::round(baseline);
    }
    out.lines.push_back({x, baseline, width});

    float pen = x;
    for (size_t i = 0; i < line.size(); ++i) {
      if (glyphs) {
        const BakedGlyph& g = (*glyphs)[glyphIndex(line[i])];
        // A space has an empty box: it makes no quad, but the pen still moves.
        if (g.x1 > g.x0 && g.y1 > g.y0) {
          float x0 = pen + g.xoff * k, y0 = baseline + g.yoff * k;
          if (snap) {
            // Rounds the quad and not the pen, so rounding errors do not add up along the line.
            x0 = std::round(x0);
            y0 = std::round(y0);
          }
          float w = static_cast<float>(g.x1 - g.x0) * k, h = static_cast<float>(g.y1 - g.y0) * k;
          out.glyphs.push_back({x0, y0, x0 + w, y0 + h, g.x0 * texel, g.y0 * texel, g.x1 * texel, g.y1 * texel});
        }
      }
      pen += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
    }
  }
  return out;
}

}  // namespace zd
