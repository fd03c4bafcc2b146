#include "game/levelgen/LevelTheme.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace game {

using zd::Color;
using zd::Vec3;
using json = nlohmann::json;

namespace {

// Reads a theme's values, naming the file and the key path of whatever is wrong.
class ThemeReader {
 public:
  ThemeReader(const json& j, std::string where) : j_(j), where_(std::move(where)) {}

  // The message joins path, key and reason, as in "a.json.props[2].parts[0].scale: ...". Being
  // noreturn, it lets the checks below carry on without an else.
  [[noreturn]] void fail(const std::string& key, const std::string& what) const {
    throw std::runtime_error(where_ + "." + key + ": " + what);
  }
  bool has(const char* key) const { return j_.contains(key); }
  std::string text(const char* key) const {
    const json& v = need(key);
    if (!v.is_string() || v.get<std::string>().empty()) fail(key, "expected a non-empty string");
    return v.get<std::string>();
  }
  // Only an absent key gives the fallback. A key set to null counts as present and fails the type
  // check, as it does in flag and vec.
  float number(const char* key, float fallback) const {
    if (!has(key)) return fallback;
    if (!j_[key].is_number()) fail(key, "expected a number");
    return j_[key].get<float>();
  }
  bool flag(const char* key, bool fallback) const {
    if (!has(key)) return fallback;
    if (!j_[key].is_boolean()) fail(key, "expected true or false");
    return j_[key].get<bool>();
  }
  Vec3 vec(const char* key, Vec3 fallback) const {
    if (!has(key)) return fallback;
    const json& v = j_[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      fail(key, "expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  Color color(const json& v, const std::string& key) const {
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
    for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number() && v[i].get<float>() >= 0;
    if (!ok) fail(key, "expected [r, g, b] or [r, g, b, a], none below 0");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
  }
  Color color(const char* key, Color fallback) const { return has(key) ? color(j_[key], key) : fallback; }
  const json& list(const char* key) const {
    // Static, because list returns a reference that must stay valid after the call when the key is
    // absent.
    static const json empty = json::array();
    if (!has(key)) return empty;
    if (!j_[key].is_array()) fail(key, "expected a list");
    return j_[key];
  }
  ThemeReader child(const json& v, const std::string& key) const {
    if (!v.is_object()) fail(key, "expected an object");
    return {v, where_ + "." + key};
  }

 private:
  const json& need(const char* key) const {
    if (!has(key)) fail(key, "missing");
    return j_[key];
  }
  // Held by reference: the JSON must outlive this reader and the children made from it.
  const json& j_;
  std::string where_;
};

LevelTheme::Part readPart(const ThemeReader& r) {
  LevelTheme::Part p;
  p.shape = r.text("shape");
  // Refused here, naming the theme, rather than in every level scene made from it.
  if (!zd::fromFieldName<zd::MeshKind>(p.shape)) r.fail("shape", "no mesh shape \"" + p.shape + "\"");
  p.position = r.vec("position", Vec3(0));
  p.rotation = r.vec("rotation", Vec3(0));
  p.scale = r.vec("scale", Vec3(1));
  if (p.scale.x <= 0 || p.scale.y <= 0 || p.scale.z <= 0)
    r.fail("scale", "every axis above 0 (a mirrored mesh turns inside out)");
  p.color = r.color("color", Color{});
  p.castShadows = r.flag("castShadows", true);
  p.overRoad = r.flag("overRoad", false);
  return p;
}

LevelTheme::Prop readProp(const ThemeReader& r) {
  LevelTheme::Prop p;
  p.name = r.text("name");
  p.spacing = r.number("spacing", p.spacing);
  if (p.spacing < 1) r.fail("spacing", "at least 1 metre");
  p.from = r.number("from", p.spacing * 0.5f);
  p.setback = r.number("setback", p.setback);
  if (r.has("sides")) {
    p.sides.clear();
    for (const json& s : r.list("sides")) {
      if (!s.is_number_integer() || (s.get<int>() != -1 && s.get<int>() != 1))
        r.fail("sides", "a list of -1 (left) and 1 (right)");
      p.sides.push_back(s.get<int>());
    }
  }
  p.jitterAlong = r.number("jitterAlong", 0);
  p.jitterSetback = r.number("jitterSetback", 0);
  p.jitterYaw = r.number("jitterYaw", 0);
  p.colliderSize = r.vec("collider", Vec3(0));
  const json& parts = r.list("parts");
  if (parts.empty()) r.fail("parts", "at least one part");
  for (size_t i = 0; i < parts.size(); ++i) p.parts.push_back(readPart(r.child(parts[i], "parts[" + std::to_string(i) + "]")));
  const json& palette = r.list("palette");
  for (size_t i = 0; i < palette.size(); ++i) p.palette.push_back(r.color(palette[i], "palette[" + std::to_string(i) + "]"));
  return p;
}

}  // namespace

LevelTheme LevelTheme::parse(const json& j, const std::string& file) {
  if (!j.is_object()) throw std::runtime_error(file + ": expected an object");
  ThemeReader r(j, file);
  LevelTheme t;
  t.file = file;
  t.level = r.text("level");
  t.title = r.text("title");
  t.hint = r.text("hint");
  t.sky = r.color("sky", t.sky);
  t.sunDirection = r.vec("sunDirection", t.sunDirection);
  if (t.sunDirection.y >= 0) r.fail("sunDirection", "the light must travel downwards (y below 0)");
  t.sunColor = r.color("sunColor", t.sunColor);
  t.ambient = r.color("ambient", t.ambient);
  t.fog = r.color("fog", t.fog);
  t.fogStart = r.number("fogStart", t.fogStart);
  t.fogEnd = r.number("fogEnd", t.fogEnd);
  if (t.fogEnd <= t.fogStart) r.fail("fogEnd", "beyond fogStart");
  t.moonRadius = r.number("moonRadius", 0);
  if (t.moonRadius < 0 || t.moonRadius > 30) r.fail("moonRadius", "0 (none) to 30 degrees");
  t.moonDirection = r.vec("moonDirection", Vec3(0));
  if (t.moonDirection.y < 0) r.fail("moonDirection", "the moon stands above the horizon (y 0 or more)");
  t.moonColor = r.color("moonColor", t.moonColor);
  t.ground = r.color("ground", t.ground);
  t.verge = r.color("verge", t.verge);
  t.vergeWidth = r.number("vergeWidth", 0);
  t.asphalt = r.color("asphalt", t.asphalt);
  t.edgeLine = r.color("edgeLine", t.edgeLine);
  t.centreLine = r.color("centreLine", t.centreLine);
  t.headlights = r.flag("headlights", false);
  if (r.has("medals")) {
    ThemeReader medals = r.child(j["medals"], "medals");
    for (size_t m = 0; m < t.medals.size(); ++m) {
      if (!medals.has(kMedalNames[m])) continue;
      ThemeReader one = medals.child(j["medals"][kMedalNames[m]], kMedalNames[m]);
      t.medals[m].coins = static_cast<int32_t>(one.number("coins", 0));
      t.medals[m].seconds = one.number("seconds", 0);
      if (t.medals[m].coins < 0) one.fail("coins", "0 or more");
      if (t.medals[m].seconds <= 0) one.fail("seconds", "above 0");
      if (m > 0 && t.medals[m - 1].seconds > 0 &&
          (t.medals[m].seconds > t.medals[m - 1].seconds || t.medals[m].coins < t.medals[m - 1].coins))
        one.fail("seconds", "a higher medal asks at least as much as the one below it");
    }
  }
  const json& props = r.list("props");
  for (size_t i = 0; i < props.size(); ++i) t.props.push_back(readProp(r.child(props[i], "props[" + std::to_string(i) + "]")));
  return t;
}

int32_t LevelTheme::medalFor(int32_t coins, double seconds) const {
  int32_t medal = 0;
  for (size_t m = 0; m < medals.size(); ++m) {
    if (medals[m].seconds > 0 && coins >= medals[m].coins && seconds <= medals[m].seconds) medal = static_cast<int32_t>(m + 1);
  }
  return medal;
}

LevelTheme LevelTheme::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot read the theme");
  try {
    return parse(json::parse(in), file.string());
  } catch (const json::parse_error& e) {
    // parse_error does not derive from std::runtime_error, so without this conversion malformed
    // JSON would escape the catch in dressing.
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

std::optional<LevelTheme> LevelTheme::dressing(const std::filesystem::path& dir, const std::string& scene,
                                               const std::function<void(const std::string&)>& skipped) {
  // With an error code, a directory that cannot be opened gives an empty loop and so nullopt, not
  // an exception.
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // the same answer whatever order the directory lists them in
  for (const auto& file : files) {
    try {
      // A file is checked in full before its level is compared, so a broken theme for another
      // level is reported too if it sorts before the match. Files after the match are not read.
      LevelTheme theme = load(file);
      if (theme.level == scene) return theme;
    } catch (const std::runtime_error& e) {
      // An empty std::function would throw when called, and skipped is empty by default.
      if (skipped) skipped(e.what());
    }
  }
  return std::nullopt;
}

std::filesystem::path LevelTheme::directory() { return std::filesystem::path(ZDRIVE_CONTENT_DIR) / "themes"; }

}  // namespace game
