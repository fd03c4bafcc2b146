#pragma once
#include <functional>
#include <string>

#include "platform/core/MissingReference.h"

namespace zd {

class Component;

// The one place where a MissingReference is caught: it ends the hook, handler, event,
// scheduled call or routine step that ran, and is reported on the diagnostic channel.
class Boundary {
 public:
  using Reporter = std::function<void(const Component*, const std::string& hook, const std::string& what)>;
  static void setReporter(Reporter r);
  static Reporter reporter();

  template <class F>
  static void run(const Component* component, const char* hook, F&& f) {
    try {
      f();
    } catch (const MissingReference& e) {
      report(component, hook, e.what());
    }
  }
  static void report(const Component* component, const std::string& hook, const std::string& what);
};

}  // namespace zd
