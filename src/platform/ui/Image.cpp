/*
 * Registers Image with its colour, fill and corner fields, and adds the "image" facet during
 * static initialisation.
 */
#include "platform/ui/Image.h"

namespace zd {

void Image::reflect(ClassBuilder<Image>& c) {
  c.field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount)
      .field("fillMethod", &Image::fillMethod)
      .field("cornerRadius", &Image::cornerRadius);
}

ZD_REGISTER_COMPONENT(Image);
static const bool imageFacet [[maybe_unused]] = (Registry::get().addFacet("image", "Image"), true);

}  // namespace zd
