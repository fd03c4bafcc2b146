#include "platform/core/Boundary.h"

#include <cstdio>
#include <set>
#include <utility>

#include "platform/core/Component.h"

namespace zd {

namespace {
Boundary::Reporter& reporter() {
  static Boundary::Reporter r;
  return r;
}
}  // namespace

void Boundary::setReporter(Reporter r) { reporter() = std::move(r); }

void Boundary::report(const Component* component, const std::string& hook, const std::string& what) {
  if (reporter()) {
    reporter()(component, hook, what);
    return;
  }
  std::fprintf(stderr, "zdrive: missing reference in %s.%s: %s\n",
               component ? component->className().c_str() : "?", hook.c_str(), what.c_str());
}

}  // namespace zd
