/*
 * Assembles UI objects in the current world; label adds its text to an object that already exists,
 * such as one from element.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zd {

GameObject& UiBuilder::element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                               std::optional<Color> color) {
  GameObject& o = World::current().create(name, parent);
  o.transform().setLocalPosition({offset.x, offset.y, 0});
  auto& rect = o.addComponent<RectTransform>();
  rect.anchor = anchor;
  rect.size = size;
  // Having a colour is what counts, not its alpha: a fully transparent one still adds an Image and
  // makes a raycast target.
  rect.raycastTarget = color.has_value();
  if (color) o.addComponent<Image>().color = *color;
  return o;
}

Text& UiBuilder::label(GameObject& o, const std::string& text, float fontSize, Color color) {
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

}  // namespace zd
