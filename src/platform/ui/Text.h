#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/text/TextFields.h"

namespace zd {

class World;

// A text label drawn inside its object's RectTransform. Scenes name what it says by `key`, a
// key of the string tables (content/strings/); `text` is what is drawn, the key's text in the
// language in use. A scene may still give `text` itself (files written before the tables).
class Text : public Component {
 public:
  enum class Align { Left, Centre, Right };
  std::string text;
  std::string key;      // "" : the text was given as it is
  TextFields fields;    // the values of the key's pattern fields
  float fontSize = 32;  // reference pixels
  Color color{1, 1, 1, 1};
  std::string align = "centre";  // "left", "centre", "right"

  // Shows the text of `key`, its pattern's fields filled in; kept through a change of language.
  void show(std::string key, TextFields fields = {});
  // A field's value ("" when it has none).
  const std::string& field(std::string_view name) const;
  // Reads the key's text again, in the language now in use.
  void refresh();
  // Every keyed label of the world, after the language changed.
  static void refreshAll(World& world);

  static void reflect(ClassBuilder<Text>& c);

 private:
  void keySet();
};

}  // namespace zd
