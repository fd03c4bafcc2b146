/*
 * Exposes the label's fields by name and registers the component and its "text" facet during
 * static initialisation.
 */
#include "platform/ui/Text.h"

namespace zd {

void Text::reflect(ClassBuilder<Text>& c) {
  c.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color).field("align", &Text::align);
}

ZD_REGISTER_COMPONENT(Text);
static const bool textFacet [[maybe_unused]] = (Registry::get().addFacet("text", "Text"), true);

}  // namespace zd
