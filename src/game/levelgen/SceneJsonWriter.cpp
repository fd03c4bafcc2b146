/*
 * Lays out JSON by trying each value on one line first. The public write starts the private one at
 * column 0, which asks flat for the single-line form and, when that is too long, opens the value
 * and calls itself for the members.
 */
#include "game/levelgen/SceneJsonWriter.h"

namespace game {

using nlohmann::ordered_json;

std::string SceneJsonWriter::write(const ordered_json& scene) {
  std::string out;
  write(scene, 0, 0, out);
  out += '\n';
  return out;
}

std::string SceneJsonWriter::flat(const ordered_json& j) {
  if (j.is_object()) {
    if (j.empty()) return "{}";
    std::string s = "{ ";
    for (auto it = j.begin(); it != j.end(); ++it)
      s += (it == j.begin() ? "" : ", ") + ordered_json(it.key()).dump() + ": " + flat(*it);
    return s + " }";
  }
  if (j.is_array()) {
    std::string s = "[";
    for (auto it = j.begin(); it != j.end(); ++it) s += (it == j.begin() ? "" : ", ") + flat(*it);
    return s + "]";
  }
  return j.dump();
}

void SceneJsonWriter::write(const ordered_json& j, size_t column, size_t indent, std::string& out) {
  std::string one = flat(j);
  // Scalars and empty containers have nothing to break, so they go out whole at whatever length.
  // At column 10, 100 characters still fit and 101 do not; a following comma is not counted.
  if ((!j.is_object() && !j.is_array()) || j.empty() || column + one.size() <= kLineWidth) {
    out += one;
    return;
  }
  std::string pad(indent + 2, ' ');
  out += j.is_object() ? "{\n" : "[\n";
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it != j.begin()) out += ",\n";
    out += pad;
    size_t at = pad.size();
    if (j.is_object()) {
      std::string key = ordered_json(it.key()).dump() + ": ";
      out += key;
      at += key.size();
    }
    write(*it, at, indent + 2, out);
  }
  out += "\n" + std::string(indent, ' ') + (j.is_object() ? "}" : "]");
}

}  // namespace game
