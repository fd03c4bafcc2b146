/*
 * Gives the registry named access to the shape, colour and shadow flag, and ties the "mesh" facet
 * to this component.
 */
#include "platform/render/MeshRenderer.h"

namespace zd {

void MeshRenderer::reflect(ClassBuilder<MeshRenderer>& c) {
  c.field("shape", &MeshRenderer::shape).field("color", &MeshRenderer::color).field("castShadows", &MeshRenderer::castShadows);
}

ZD_REGISTER_COMPONENT(MeshRenderer);
static const bool meshFacet [[maybe_unused]] = (Registry::get().addFacet("mesh", "MeshRenderer"), true);

}  // namespace zd
