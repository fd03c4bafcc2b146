#include "platform/render/Environment.h"

namespace zd {

void Environment::reflect(ClassBuilder<Environment>& c) {
  c.field("sky", &Environment::sky)
      .field("sunDirection", &Environment::sunDirection)
      .field("sunColor", &Environment::sunColor)
      .field("ambient", &Environment::ambient)
      .field("fog", &Environment::fog)
      .field("fogStart", &Environment::fogStart)
      .field("fogEnd", &Environment::fogEnd)
      .field("moonRadius", &Environment::moonRadius)
      .field("moonDirection", &Environment::moonDirection)
      .field("moonColor", &Environment::moonColor);
}

ZD_REGISTER_COMPONENT(Environment);
// The comma expression runs addFacet during static initialisation; the bool exists to trigger it.
static const bool environmentFacet [[maybe_unused]] = (Registry::get().addFacet("environment", "Environment"), true);

}  // namespace zd
