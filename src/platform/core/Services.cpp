/*
 * Keeps the list of module factories, which is filled before an engine is built, and the chain of
 * running engines, where the newest is current and hands back to the one before it when it goes.
 */
#include "platform/core/Services.h"

#include <algorithm>
#include <utility>

namespace zd {

namespace {
Services* g_current = nullptr;

std::vector<std::pair<int, Services::ModuleFactory>>& factories() {
  static std::vector<std::pair<int, Services::ModuleFactory>> f;
  return f;
}
}  // namespace

bool Services::registerModule(int order, ModuleFactory factory) {
  factories().emplace_back(order, std::move(factory));
  return true;
}

Services& Services::current() { return *g_current; }
Services* Services::currentOrNull() { return g_current; }

Services::Services() : previous_(g_current) { g_current = this; }

Services::~Services() {
  if (g_current == this) g_current = previous_;
}

void Services::buildModules() {
  auto ordered = factories();
  // Stable, so modules with equal order are built in the order they were registered.
  std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Each module is stored before the next factory runs, so a later one can find it through
  // module<T>(). A factory that returns null adds nothing.
  for (auto& [order, make] : ordered)
    if (auto m = make(*this)) modules_.push_back(std::move(m));
}

}  // namespace zd
