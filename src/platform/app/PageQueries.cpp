#include "platform/app/PageQueries.h"

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/ProgressStore.h"

namespace zd {

std::string PageQueries::rect(const Engine& engine, const std::string& name, CssBox canvas) {
  const int width = engine.input.screenWidth(), height = engine.input.screenHeight();
  GameObject* object = engine.pointers.findUiObject(name);
  // The size test also guards the divisions below.
  if (!object || width <= 0 || height <= 0) return "null";
  // Engine pixels have their origin at the bottom-left; the page's at the top-left.
  ScreenRect r = engine.pointers.rectOf(*object);
  const double sx = canvas.width / width, sy = canvas.height / height;
  nlohmann::ordered_json box;
  box["x"] = canvas.left + r.min.x * sx;
  // The top edge on the page comes from the upper edge in engine pixels. With height 600, r.max.y
  // 500, sy 0.5 and canvas top 10, y is 10 + 100 * 0.5 = 60.
  box["y"] = canvas.top + (height - r.max.y) * sy;
  box["w"] = (r.max.x - r.min.x) * sx;
  box["h"] = (r.max.y - r.min.y) * sy;
  return box.dump();
}

std::string PageQueries::stored(Engine& engine, const std::string& key) {
  if (!engine.store().hasKey(key)) return "null";
  for (const StoredEntry& e : engine.store().entries())
    if (e.key == key)
      return std::visit(
          [](const auto& v) { return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); },
          e.value);
  return "null";
}

}  // namespace zd
