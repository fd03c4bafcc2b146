#include "platform/ui/Text.h"

#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/text/Strings.h"

namespace zd {

// A scene gives the fields as an object of name and value; a number stands as written.
template <>
struct FieldCodec<TextFields> {
  static void read(const nlohmann::json& j, TextFields& v, const RefResolver&) {
    detail::expect(j.is_object(), "an object of field names and values");
    v.clear();
    for (auto& [name, value] : j.items()) {
      detail::expect(value.is_string() || value.is_number_integer(), "a field value that is a string or a whole number");
      v.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
};

void Text::show(std::string newKey, TextFields fields) {
  key = std::move(newKey);
  this->fields = std::move(fields);
  refresh();
}

const std::string& Text::field(std::string_view name) const {
  static const std::string none;
  for (auto& [n, v] : fields)
    if (n == name) return v;
  return none;
}

void Text::refresh() {
  if (key.empty()) return;
  text = fields.empty() ? Strings::text(key) : Strings::format(key, fields);
}

void Text::refreshAll(World& world) {
  for (auto& o : world.objects())
    for (Text* t : o->getComponents<Text>()) t->refresh();
}

// From a scene file: a key the tables lack is a content error, as an unknown field is.
void Text::keySet() {
  if (!key.empty() && !Strings::has(key))
    throw ContentError("no text for " + DiagnosticText::quoted(key) + " in the " + Strings::language() + " string table");
  refresh();
}

void Text::reflect(ClassBuilder<Text>& c) {
  c.field("text", &Text::text)
      .field("key", &Text::key, &Text::keySet)
      .field("fields", &Text::fields, &Text::refresh)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("align", &Text::align);
}

ZD_REGISTER_COMPONENT(Text);
static const bool textFacet [[maybe_unused]] = (Registry::get().addFacet("text", "Text"), true);

}  // namespace zd
