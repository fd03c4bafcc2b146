/*
 * Tracks the current ComponentTimers: a new one takes over on construction, and destroying the
 * current one brings back its predecessor.
 */
#include "platform/core/ComponentTimers.h"

namespace zd {

namespace {
ComponentTimers* g_current = nullptr;
}  // namespace

ComponentTimers* ComponentTimers::currentOrNull() { return g_current; }

ComponentTimers::ComponentTimers() { makeCurrent(); }

ComponentTimers::~ComponentTimers() {
  if (g_current == this) g_current = previous_;
}

void ComponentTimers::makeCurrent() {
  if (g_current != this) previous_ = g_current;
  g_current = this;
}

}  // namespace zd
