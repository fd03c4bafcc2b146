#include "platform/ui/Text.h"

#include <algorithm>

namespace zd {

float Text::leastFontSize(float fontSize) { return std::min(fontSize, std::max(fontSize * kLeastShare, kReadableFloor)); }

void Text::reflect(ClassBuilder<Text>& c) {
  c.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("align", &Text::align)
      .field("wrap", &Text::wrap);
}

ZD_REGISTER_COMPONENT(Text);
static const bool textFacet [[maybe_unused]] = (Registry::get().addFacet("text", "Text"), true);

}  // namespace zd
