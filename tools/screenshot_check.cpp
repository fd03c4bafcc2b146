// Checks that a screenshot shows a real frame: several distinct colours, and every label that
// should be visible has its ink where the UI layout puts it, with its glyphs wholly inside the
// screen, its own rect and the widget (the nearest image it sits on) that holds it.
//   screenshot_check IMAGE.png [--at T] [--scene NAME] [--script FILE] [--seed K] [--min-colours N]
//                    [--road-ahead] [--differs-from OTHER.png]...
// The options are those the screenshot was taken with: the run is replayed headless (fresh
// progress, as a screenshot with a fresh --data-dir has) at the image's size, and the labels are
// read from the UI of the frame at T. Exit 0 when the image passes, 1 when it does not, 2 for
// bad arguments.
// --road-ahead (a level, driving): the road in front of the driven car shows, set off from the
// ground beside it and nearer the road's material than the ground's, lit by the level's light.
// --differs-from: the image's colours differ clearly from each other image's (another level's
// shot at the same moment of the same drive must not look like this one).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/levelgen/LevelLayout.h"
#include "game/levelgen/LevelTheme.h"
#include "game/levelgen/RoadLine.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/os/ContentPaths.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/Font.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiMeshBuilder.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {

struct Rgb {
  int r, g, b;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

struct Label {
  std::string path, text;
  PixelRect rect;
  Rgb ink;
  UiText drawn;                     // as the renderer is handed it
  std::optional<PixelRect> widget;  // the nearest image under or behind it, short of a backdrop
  bool moving = false;              // still sliding or growing in: not yet where it rests
};

int distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

Rgb bytes(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

bool contains(const PixelRect& r, float x, float y) { return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height; }

// What the road check needs of the frame at T: the view, and the car being driven.
struct DrivingView {
  RenderCamera camera;
  Vec3 car{0}, carForward{0, 0, 1};
  bool driving = false;
};

// The labels the frame at T should show: opaque text of some size, mostly on screen, not under a
// later image of at least half opacity (an overlay card hides the menu beneath it; a dimming
// backdrop changes the colour of its ink).
std::vector<Label> expectedLabels(const CommandLine& cl, int width, int height, DrivingView* view = nullptr) {
  std::optional<InputScript> script;
  if (cl.script) script = InputScript::load(*cl.script);
  EngineConfig config;
  config.contentDir = ContentPaths::contentDir();
  config.seed = cl.seed;
  config.language = cl.lang.value_or("");  // as the screenshot was taken: English unless --lang
  Engine engine(std::move(config));
  Log::setSink([](std::string_view) {});  // the game's own lines are not this tool's output
  engine.fps = 60;
  engine.setScreenSize(width, height);
  if (script) engine.addWork(Engine::Phase::Input, [&] { script->feed(engine, double(engine.clock.frame()) / 60); });

  const auto lastFrame = static_cast<long long>(std::llround(cl.at * 60));
  const long long settledFrame = lastFrame + 120;  // two seconds on: every entrance has ended
  std::vector<Label> labels;
  engine.addWork(Engine::Phase::Render, [&] {
    if (static_cast<long long>(engine.clock.frame()) == settledFrame)
      for (Label& label : labels) {
        GameObject* o = engine.world.findByPath(label.path, engine.world.activeSceneId);
        if (!o) continue;
        PixelRect later = SceneRenderer::toPixelRect(engine.pointers.rectOf(*o), height);
        label.moving = std::abs(later.x - label.rect.x) > 1 || std::abs(later.y - label.rect.y) > 1 ||
                       std::abs(later.width - label.rect.width) > 1 || std::abs(later.height - label.rect.height) > 1;
      }
    if (static_cast<long long>(engine.clock.frame()) != lastFrame) return;
    if (view) {
      SceneRenderer scene;
      view->camera = scene.build(engine.world, engine.pointers, {width, height}).camera;
      if (GameObject* car = engine.world.findWithTag("Player")) {
        view->driving = true;
        view->car = car->transform().position();
        view->carForward = car->transform().forward();
      }
    }
    std::vector<GameObject*> order = engine.pointers.drawOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      const Text* text = order[i]->getComponent<Text>();
      if (!text || !text->enabled() || text->color.a < 0.95f) continue;
      if (text->text.find_first_not_of(" \n") == std::string::npos) continue;
      PixelRect rect = SceneRenderer::toPixelRect(engine.pointers.rectOf(*order[i]), height);
      if (rect.width < 1 || rect.height < 1) continue;  // scaled to nothing: a hidden carousel item
      float cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
      bool hidden = false;
      for (size_t j = i + 1; j < order.size() && !hidden; ++j) {
        const Image* cover = order[j]->getComponent<Image>();
        hidden = cover && cover->enabled() && cover->color.a >= 0.5f &&
                 contains(SceneRenderer::toPixelRect(engine.pointers.rectOf(*order[j]), height), cx, cy);
      }
      if (hidden) continue;
      UiText drawn;
      drawn.rect = rect;
      drawn.text = text->text;
      drawn.pixelSize =
          text->fontSize * RectTransform::canvasScale(width, height) * std::abs(order[i]->transform().lossyScale().y);
      drawn.align = SceneRenderer::textAlignOf(text->align);
      std::optional<PixelRect> widget;
      for (GameObject* o = order[i]; o && !widget; o = o->parent()) {
        const Image* under = o->getComponent<Image>();
        if (!under || !under->enabled() || under->color.a < 0.05f || !o->getComponent<RectTransform>()) continue;
        PixelRect r = SceneRenderer::toPixelRect(engine.pointers.rectOf(*o), height);
        if (r.width < width * 0.9f || r.height < height * 0.9f) widget = r;  // a backdrop is the screen's, not a widget
      }
      labels.push_back({order[i]->path(), text->text, rect, bytes(text->color), std::move(drawn), widget});
    }
  });
  engine.start(cl.scene.value_or(ContentPaths::kBootScene));
  for (long long f = 0; f <= settledFrame; ++f) engine.runFrame(1.0 / 60);
  return labels;
}

// Colours (4 bits a channel) that cover at least 0.05% of the picture.
int distinctColours(const Picture& p) {
  std::map<int, int> counts;
  for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
    ++counts[(p.rgb[i] >> 4) << 8 | (p.rgb[i + 1] >> 4) << 4 | (p.rgb[i + 2] >> 4)];
  const int floor = std::max(1, p.width * p.height / 2000);
  return static_cast<int>(std::count_if(counts.begin(), counts.end(), [&](auto& c) { return c.second >= floor; }));
}

enum class Verdict { Shows, Missing, OffScreen };

bool inside(const PixelRect& outer, float x0, float y0, float x1, float y1) {
  constexpr float slack = 1;  // antialiased edges
  return x0 >= outer.x - slack && y0 >= outer.y - slack && x1 <= outer.x + outer.width + slack &&
         y1 <= outer.y + outer.height + slack;
}

// Where the label's glyphs land, laid out as the renderer lays them out; empty when it is fine.
std::string clipping(Font& font, const Label& label, int width, int height) {
  TextLayout layout = font.layout(UiMeshBuilder::fitted(label.drawn, font));
  if (layout.glyphs.empty()) return {};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const GlyphQuad& g : layout.glyphs)
    x0 = std::min(x0, g.x0), y0 = std::min(y0, g.y0), x1 = std::max(x1, g.x1), y1 = std::max(y1, g.y1);
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "ink %.0f,%.0f..%.0f,%.0f ", x0, y0, x1, y1);
  if (!label.moving && !inside({0, 0, float(width), float(height)}, x0, y0, x1, y1))
    return buffer + std::string("past the screen's edge");
  if (!inside(label.rect, x0, y0, x1, y1)) return buffer + std::string("spills out of its rect");
  if (label.widget && !inside(*label.widget, x0, y0, x1, y1)) return buffer + std::string("spills out of its widget");
  return {};
}

// A label shows when its rect holds pixels of its ink and pixels of something else.
Verdict labelShows(const Picture& p, const Label& label, std::string& why) {
  int x0 = std::max(0, static_cast<int>(label.rect.x)), y0 = std::max(0, static_cast<int>(label.rect.y));
  int x1 = std::min(p.width, static_cast<int>(label.rect.x + label.rect.width));
  int y1 = std::min(p.height, static_cast<int>(label.rect.y + label.rect.height));
  long area = static_cast<long>(std::max(0, x1 - x0)) * std::max(0, y1 - y0);
  if (area < 0.25 * label.rect.width * label.rect.height) {
    why = "mostly off screen (still moving in?)";
    return Verdict::OffScreen;
  }
  long ink = 0, other = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      int d = distance(p.at(x, y), label.ink);
      ink += d <= 24;
      other += d > 64;
    }
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%ld ink pixels, %ld background of %ld", ink, other, area);
  why = buffer;
  return ink >= std::max(12L, area / 400) && other >= area / 10 ? Verdict::Shows : Verdict::Missing;
}

// The mean colour of a small square about (x, y); nullopt off the picture.
std::optional<Vec3> patch(const Picture& p, float x, float y) {
  constexpr int kHalf = 3;
  const int cx = int(x), cy = int(y);
  if (cx - kHalf < 0 || cy - kHalf < 0 || cx + kHalf >= p.width || cy + kHalf >= p.height) return std::nullopt;
  Vec3 sum{0};
  for (int dy = -kHalf; dy <= kHalf; ++dy)
    for (int dx = -kHalf; dx <= kHalf; ++dx) {
      Rgb c = p.at(cx + dx, cy + dy);
      sum += Vec3(c.r, c.g, c.b);
    }
  return sum / float((2 * kHalf + 1) * (2 * kHalf + 1));
}

// A flat surface of `material` as the level's light and fog show it `distance` metres away (no
// shadow, no lamp), in 0..255.
Vec3 litFlat(const game::LevelTheme& t, Color material, float distance) {
  const Vec3 c(material.r, material.g, material.b);
  const float sun = std::max(-glm::normalize(t.sunDirection).y, 0.0f);
  Vec3 lit = glm::min(c * Vec3(t.ambient.r, t.ambient.g, t.ambient.b) + c * Vec3(t.sunColor.r, t.sunColor.g, t.sunColor.b) * sun,
                      Vec3(1));
  const float fog = std::clamp((distance - t.fogStart) / std::max(t.fogEnd - t.fogStart, 0.001f), 0.0f, 1.0f);
  return glm::mix(lit, Vec3(t.fog.r, t.fog.g, t.fog.b), fog) * 255.0f;
}

// Samples the road 10 to 22 m ahead of the car, in both lanes. A sample counts as road when it is
// nearer the road's lit material than the ground's (lamps and headlights only brighten it) and
// clearly apart from the ground's: a road the colour of its fields, one under a wall or lost in
// the fog or the dark does not count. Most samples must count: a zombie may stand on one.
bool roadAhead(const Picture& p, const std::string& scene, const DrivingView& view) {
  if (!view.driving) {
    std::printf("  FAIL road ahead: no car is being driven at this moment\n");
    return false;
  }
  std::optional<game::LevelLayout> layout;
  for (const game::LevelLayout& l : game::LevelLayout::all())
    if (l.name == scene) layout = l;
  auto theme = game::LevelTheme::dressing(ContentPaths::contentDir() / "themes", scene);
  if (!layout || !theme) {
    std::printf("  FAIL road ahead: %s is not a generated level with a theme\n", scene.c_str());
    return false;
  }
  const game::RoadLine line(layout->road, layout->cornerRadius);
  float at = 0;
  line.distanceTo({view.car.x, view.car.z}, &at);
  const Vec2 forward(view.carForward.x, view.carForward.z);
  const float way = glm::dot(forward, line.directionAt(at)) >= 0 ? 1.0f : -1.0f;
  const CameraMatrices camera = CameraMatrices::of(view.camera, float(p.width) / float(p.height));
  int samples = 0, road = 0;
  for (float ahead : {10.0f, 14.0f, 18.0f, 22.0f})
    for (float lane : {-0.22f, 0.22f}) {  // of the road's width from the centre line: clear of the painted lines
      const float s = at + way * ahead;
      const Vec2 centre = line.pointAt(s), side = line.sideAt(s);
      const Vec2 onRoad = centre + side * (lane * layout->roadWidth);
      const Vec3 r = camera.toScreen({onRoad.x, 0.02f, onRoad.y}, float(p.width), float(p.height));
      std::optional<Vec3> seenRoad = patch(p, r.x, r.y);
      if (r.z <= 0 || !seenRoad) continue;
      ++samples;
      const float distance = glm::length(Vec3(onRoad.x, 0, onRoad.y) - view.camera.position);
      const Vec3 asphalt = litFlat(*theme, theme->asphalt, distance), ground = litFlat(*theme, theme->ground, distance);
      // Lamps add light: compare the sample's colour direction, and its level only from below.
      auto unlike = [&](Vec3 seen, Vec3 material) {
        const float hue =
            glm::length(seen / std::max(glm::length(seen), 1.0f) - material / std::max(glm::length(material), 1.0f));
        const float darker = std::max(glm::length(material) - glm::length(seen), 0.0f) / 255.0f;
        return hue + darker;
      };
      constexpr float kApart = 16;  // of 255, RGB distance
      const float fromGround = glm::length(*seenRoad - ground);
      const bool counts = unlike(*seenRoad, asphalt) < unlike(*seenRoad, ground) && fromGround >= kApart;
      road += counts;
      std::printf(
          "  %s road %4.0f m ahead at %.0f,%.0f: seen %.0f,%.0f,%.0f, asphalt %.0f,%.0f,%.0f, ground %.0f,%.0f,%.0f (%.0f "
          "away)\n",
          counts ? "ok  " : "miss", ahead, r.x, r.y, seenRoad->x, seenRoad->y, seenRoad->z, asphalt.x, asphalt.y, asphalt.z,
          ground.x, ground.y, ground.z, fromGround);
    }
  const bool ok = samples >= 4 && road * 4 >= samples * 3;
  std::printf("  %s road ahead: %d of %d samples show the road\n", ok ? "ok  " : "FAIL", road, samples);
  return ok;
}

// Share of the picture whose colour (4 bits a channel) would have to change to turn one picture's
// colours into the other's: 0 for the same colours, 1 for none in common.
double histogramDistance(const Picture& a, const Picture& b) {
  auto histogram = [](const Picture& p) {
    std::vector<double> h(4096, 0.0);
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
      h[(p.rgb[i] >> 4) << 8 | (p.rgb[i + 1] >> 4) << 4 | (p.rgb[i + 2] >> 4)] += 1;
    for (double& v : h) v /= double(p.width) * p.height;
    return h;
  };
  const std::vector<double> ha = histogram(a), hb = histogram(b);
  double sum = 0;
  for (size_t i = 0; i < ha.size(); ++i) sum += std::abs(ha[i] - hb[i]);
  return sum / 2;
}

std::optional<Picture> readPicture(const std::string& file) {
  Picture picture;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
  if (!data) {
    std::fprintf(stderr, "screenshot_check: %s: cannot be read as an image (%s)\n", file.c_str(), stbi_failure_reason());
    return std::nullopt;
  }
  picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(data);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: screenshot_check IMAGE.png [--at T] [--scene NAME] [--script FILE] [--seed K] [--min-colours N]"
                 " [--road-ahead] [--differs-from OTHER.png]...\n");
    return 2;
  }
  std::string file = argv[1];
  int minColours = 5;
  bool checkRoad = false;
  std::vector<std::string> others;
  std::vector<std::string> args{"--screenshot", file};
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--min-colours" && i + 1 < argc)
      minColours = std::atoi(argv[++i]);
    else if (a == "--road-ahead")
      checkRoad = true;
    else if (a == "--differs-from" && i + 1 < argc)
      others.push_back(argv[++i]);
    else
      args.push_back(a);
  }
  CommandLine cl;
  try {
    cl = CommandLine::parse(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "screenshot_check: %s\n", e.what());
    return 2;
  }

  std::optional<Picture> read = readPicture(file);
  if (!read) return 2;
  const Picture& picture = *read;
  std::vector<Picture> otherPictures;
  for (const std::string& other : others) {
    std::optional<Picture> o = readPicture(other);
    if (!o) return 2;
    otherPictures.push_back(std::move(*o));
  }

  std::vector<Label> labels;
  DrivingView view;
  try {
    labels = expectedLabels(cl, picture.width, picture.height, &view);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "screenshot_check: %s\n", e.what());
    return 2;
  }

  std::string fontError;
  std::unique_ptr<Font> font = Font::loadDefault(fontError);
  if (!font) {
    std::fprintf(stderr, "screenshot_check: %s\n", fontError.c_str());
    return 2;
  }

  bool ok = true;
  int colours = distinctColours(picture);
  std::printf("%s: %dx%d, %d distinct colours (need %d)\n", file.c_str(), picture.width, picture.height, colours, minColours);
  if (colours < minColours) ok = false;
  int checked = 0;
  for (const Label& label : labels) {
    std::string why;
    Verdict v = labelShows(picture, label, why);
    if (v == Verdict::Shows)
      if (std::string clipped = clipping(*font, label, picture.width, picture.height); !clipped.empty()) {
        v = Verdict::Missing;
        why += "; " + clipped;
      }
    const char* tag = v == Verdict::Shows ? "ok  " : v == Verdict::Missing ? "FAIL" : "skip";
    std::printf("  %s %s \"%s\": %s\n", tag, label.path.c_str(), label.text.c_str(), why.c_str());
    ok = ok && v != Verdict::Missing;
    checked += v != Verdict::OffScreen;
  }
  if (checked == 0) {
    std::printf("  no label on screen to check at %.2f s\n", cl.at);
    ok = false;
  }
  if (checkRoad) ok = roadAhead(picture, cl.scene.value_or(""), view) && ok;
  // A quarter of the picture in other colours: the HUD is the same in every level and covers
  // some of it; the world around the road must make up the rest.
  constexpr double kDifferent = 0.25;
  for (size_t i = 0; i < others.size(); ++i) {
    const double d = histogramDistance(picture, otherPictures[i]);
    const bool apart = d >= kDifferent;
    std::printf("  %s differs from %s: %.0f%% of the picture in other colours (need %.0f%%)\n", apart ? "ok  " : "FAIL",
                others[i].c_str(), d * 100, kDifferent * 100);
    ok = ok && apart;
  }
  std::printf("%s\n", ok ? "pass" : "fail");
  return ok ? 0 : 1;
}
