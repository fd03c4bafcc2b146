#include "platform/core/Boundary.h"

#include <cstdio>
#include <set>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace zd {

namespace {
Boundary::Reporter& installedReporter() {
  static Boundary::Reporter r;
  return r;
}
}  // namespace

void Boundary::setReporter(Reporter r) { installedReporter() = std::move(r); }
Boundary::Reporter Boundary::reporter() { return installedReporter(); }

void Boundary::report(const Component* component, const std::string& hook, const std::string& what) {
  if (installedReporter()) {
    installedReporter()(component, hook, what);
    return;
  }
  Diagnostics::error("missing reference in " + (component ? component->className() : std::string("?")) + "." + hook + ": " +
                     what);
}

}  // namespace zd
