#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoredEntry.h"

namespace zd {

class Services;

// State that outlives a scene load and that a level meets (an object kept alive, a service's
// request): taken at each level's load into its run, set back before a replay loads the level.
// `take` gives nothing when there is nothing to carry.
class RunCarry {
 public:
  struct Entry {
    std::string name;
    std::function<std::optional<StoredValue>(Services&)> take;
    std::function<void(Services&, const StoredValue&)> restore;
  };
  static bool add(Entry entry) {
    entries().push_back(std::move(entry));
    return true;
  }
  static const std::vector<Entry>& all() { return entries(); }

 private:
  static std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
  }
};

}  // namespace zd
