#include "platform/render/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>

#include <glm/common.hpp>

namespace zd {

// Every method but Full and Radial360 is cut from the left: an amount of 0.3 covers u from 0 to
// 0.3 at full height.
std::vector<Vec2> UiMeshBuilder::fillPolygon(FillMethod method, float amount) {
  if (method == FillMethod::Full) amount = 1;
  if (!(amount > 0)) return {};  // also NaN
  amount = std::min(amount, 1.0f);
  if (method != FillMethod::Radial360) return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};

  // Clockwise on screen from 12 o'clock: direction (sin a, -cos a) with v pointing down.
  float sweep = amount * 2 * std::numbers::pi_v<float>;
  std::vector<Vec2> fan{{0.5f, 0.5f}, {0.5f, 0.0f}};
  const Vec2 corners[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  // The square's corners lie at 45, 135, 225 and 315 degrees, and the fan takes those the sweep
  // has passed. An amount of 0.3 sweeps 108 degrees, so only (1, 0) is added.
  for (int i = 0; i < 4; ++i)
    if (std::numbers::pi_v<float> * (0.25f + 0.5f * static_cast<float>(i)) < sweep) fan.push_back(corners[i]);
  Vec2 dir{std::sin(sweep), -std::cos(sweep)};
  // Dividing by the larger component stretches the direction to the square's edge. At 108 degrees
  // it is (0.951, 0.309), which ends the fan at about (1, 0.66).
  fan.push_back(Vec2(0.5f) + dir * (0.5f / std::max(std::abs(dir.x), std::abs(dir.y))));
  return fan;
}

namespace {

// The height of `lines` lines of text at `size`: the first line's ascent and descent, then a line
// height for each further line.
float blockHeight(const Font& font, float size, std::size_t lines) {
  return font.ascent(size) - font.descent(size) + font.lineHeight(size) * static_cast<float>(lines - 1);
}

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Greedy breaks at spaces, each line of the text on its own, so every line is at most `room`
// wide at `size`; empty when a single word is wider than that.
std::string wrappedAt(const std::string& text, const Font& font, float size, float room) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    std::string line;
    for (std::size_t at = start; at <= stop;) {
      std::size_t space = text.find(' ', at);
      if (space == std::string::npos || space > stop) space = stop;
      const std::string word = text.substr(at, space - at);
      const std::string tried = line.empty() ? word : line + " " + word;
      if (!line.empty() && font.measure(tried, size) > room) {
        out += line + "\n";
        line = word;
      } else {
        line = tried;
      }
      if (font.measure(line, size) > room) return {};
      at = space + 1;
    }
    out += line;
    if (stop < text.size()) out += "\n";
    start = stop + 1;
  }
  return out;
}

}  // namespace

float UiMeshBuilder::roomFor(const UiText& text) { return text.rect.width * (1 - 2 * kTextMargin); }

bool UiMeshBuilder::fits(const UiText& text, const Font& font) {
  const float room = roomFor(text);
  if (!(room > 0) || !(text.rect.height > 0) || !(text.pixelSize > 0)) return true;  // scaled to nothing: no fitting
  return font.measure(text.text, text.pixelSize) <= room &&
         blockHeight(font, text.pixelSize, lineCount(text.text)) <= text.rect.height;
}

UiText UiMeshBuilder::fitted(const UiText& text, const Font& font) {
  UiText out = text;
  if (fits(text, font)) return out;
  const float size = text.pixelSize, room = roomFor(text);
  const float least = text.leastPixelSize > 0 ? std::min(text.leastPixelSize, size) : size * kLeastShrink;
  // Widths and heights grow in step with the size, so the largest size of one line is a division.
  const float width = font.measure(text.text, size);
  const float oneLine =
      std::min(width > 0 ? size * room / width : size, size * text.rect.height / blockHeight(font, size, lineCount(text.text)));
  // Whole pixels draw the baked glyphs as they are, crisp, unless that takes the label under its
  // least size; a hair under keeps rounding inside.
  auto whole = [least](float s) {
    const float floored = std::floor(s * 0.9999f);
    return floored >= least || (s < least && floored >= 1) ? floored : s * 0.9999f;
  };
  if (oneLine >= least || !text.wrap || text.text.find(' ') == std::string::npos) {
    out.pixelSize = whole(oneLine);  // below the least size only when nothing else fits
    return out;
  }
  // Broken into lines at the largest size that fits, from the full size down; past the least
  // size, whichever of the broken text and the one line is larger.
  for (float s = size; s > oneLine; s = std::min(s - 0.5f, s * 0.97f)) {
    const float tried = s == size ? size : whole(s);
    std::string wrapped = wrappedAt(text.text, font, tried, room);
    if (!wrapped.empty() && blockHeight(font, tried, lineCount(wrapped)) <= text.rect.height) {
      out.text = std::move(wrapped);
      out.pixelSize = tried;
      return out;
    }
  }
  out.pixelSize = whole(oneLine);
  return out;
}

bool UiMeshBuilder::hasOutline(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.5f; }

// How far the dark copies sit, an eighth of the em: light text on the game's bright plates and over
// its scenes stands at least 4.5:1 from what touches it.
float UiMeshBuilder::outlineWidth(float pixelSize) { return std::max(4.0f, pixelSize / 8); }

const UiText& UiMeshBuilder::fittedOnce(const UiText& text, const Font& font) {
  std::string key = text.text;
  for (float v : {text.rect.width, text.rect.height, text.pixelSize, text.leastPixelSize}) {
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  key.push_back(text.wrap ? 'w' : '-');
  auto found = fits_.find(key);
  if (found == fits_.end()) {
    if (fits_.size() >= 512) fits_.clear();  // texts that count up, rects that tween: start afresh
    UiText fit = fitted(text, font);
    found = fits_.emplace(std::move(key), Fit{std::move(fit.text), fit.pixelSize}).first;
  }
  fitScratch_ = text;
  fitScratch_.text = found->second.text;
  fitScratch_.pixelSize = found->second.pixelSize;
  return fitScratch_;
}

void UiMeshBuilder::addFan(const std::vector<Vec2>& unitPoints, const PixelRect& rect, Vec2 uv0, Vec2 uv1, Color color,
                           float cornerRadius) {
  if (unitPoints.size() < 3) return;
  Vec2 size{rect.width, rect.height};
  Vec2 centre = Vec2(rect.x, rect.y) + size / 2.0f;
  float radius = std::clamp(cornerRadius, 0.0f, std::min(size.x, size.y) / 2);
  Vec3 shape{size / 2.0f, radius};
  auto vertex = [&](Vec2 unit) {
    Vec2 p = Vec2(rect.x, rect.y) + unit * size;
    return UiVertex{p, uv0 + unit * (uv1 - uv0), Vec4(color.r, color.g, color.b, color.a), p - centre, shape};
  };
  for (size_t i = 1; i + 1 < unitPoints.size(); ++i) {
    item_.push_back(vertex(unitPoints[0]));
    item_.push_back(vertex(unitPoints[i]));
    item_.push_back(vertex(unitPoints[i + 1]));
  }
}

// Takes all of item_ as one unit with a single bounding box, so a label is tested for overlap as a
// whole, gaps included.
void UiMeshBuilder::place(UiBatchKind kind, TextureId texture) {
  if (item_.empty()) return;
  Bounds bounds{item_[0].position, item_[0].position};
  for (const UiVertex& v : item_) {
    bounds.min = glm::min(bounds.min, v.position);
    bounds.max = glm::max(bounds.max, v.position);
  }
  // Back through the batches to the latest of this kind, unless something on the way covers it.
  Pending* into = nullptr;
  for (std::size_t i = used_; i-- > 0;) {
    Pending& p = pending_[i];
    // The match is tested before the overlap because joining appends after the batch's own
    // vertices, which keeps the order even over items already in it.
    if (p.kind == kind && p.texture == texture) {
      into = &p;
      break;
    }
    // The batch's overall box is a cheap first test; only when it is hit are the single items
    // compared, as their union may span empty space.
    if (p.all.overlaps(bounds) &&
        std::any_of(p.items.begin(), p.items.end(), [&](const Bounds& b) { return b.overlaps(bounds); }))
      break;
  }
  if (!into) {
    // Slots past used_ are left from earlier builds; clearing their vectors keeps the capacity.
    if (used_ == pending_.size()) pending_.emplace_back();
    into = &pending_[used_++];
    into->kind = kind;
    into->texture = texture;
    into->all = bounds;
    into->items.clear();
    into->vertices.clear();
  }
  into->all = {glm::min(into->all.min, bounds.min), glm::max(into->all.max, bounds.max)};
  into->items.push_back(bounds);
  into->vertices.insert(into->vertices.end(), item_.begin(), item_.end());
  item_.clear();
}

void UiMeshBuilder::build(const std::vector<UiItem>& items, Font& font) {
  vertices_.clear();
  batches_.clear();
  item_.clear();
  used_ = 0;
  const Vec2 white = font.whiteUv();  // plain shapes need no texture, but the vertex keeps a uv
  const auto unitQuad = fillPolygon(FillMethod::Full, 1);
  for (const UiItem& item : items) {
    std::visit(
        [&](const auto& it) {
          using T = std::decay_t<decltype(it)>;
          if (it.color.a <= 0) return;
          if constexpr (std::is_same_v<T, UiRect>) {
            addFan(unitQuad, it.rect, white, white, it.color, it.cornerRadius);
            place(UiBatchKind::Plain, TextureId{});
          } else if constexpr (std::is_same_v<T, UiImage>) {
            bool plain = it.texture == TextureId{};
            addFan(fillPolygon(it.fill, it.fillAmount), it.rect, plain ? white : Vec2(0, 0), plain ? white : Vec2(1, 1), it.color,
                   it.cornerRadius);
            place(plain ? UiBatchKind::Plain : UiBatchKind::Image, it.texture);
          } else {
            const UiText& shown = fits(it, font) ? it : fittedOnce(it, font);  // the copy only for the rare label too long
            const TextLayout layout = font.layout(shown);
            if (it.outline && hasOutline(it.color)) {
              const float width = outlineWidth(shown.pixelSize);
              const Color shade{0.05f, 0.05f, 0.08f, kOutlineAlpha * it.color.a};
              for (int k = 0; k < kOutlineCopies; ++k) {
                const float angle = 2 * std::numbers::pi_v<float> * (static_cast<float>(k) + 0.5f) / kOutlineCopies;
                const Vec2 offset = width * Vec2(std::cos(angle), std::sin(angle));
                for (const GlyphQuad& g : layout.glyphs) {
                  PixelRect r{g.x0 + offset.x, g.y0 + offset.y, g.x1 - g.x0, g.y1 - g.y0};
                  addFan(unitQuad, r, {g.u0, g.v0}, {g.u1, g.v1}, shade, 0);
                }
              }
            }
            for (const GlyphQuad& g : layout.glyphs) {
              PixelRect r{g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0};
              addFan(unitQuad, r, {g.u0, g.v0}, {g.u1, g.v1}, it.color, 0);
            }
            place(UiBatchKind::Text, TextureId{});
          }
        },
        item);
  }
  for (std::size_t i = 0; i < used_; ++i) {
    const Pending& p = pending_[i];
    batches_.push_back(
        {p.kind, p.texture, static_cast<std::uint32_t>(vertices_.size()), static_cast<std::uint32_t>(p.vertices.size())});
    vertices_.insert(vertices_.end(), p.vertices.begin(), p.vertices.end());
  }
}

}  // namespace zd
