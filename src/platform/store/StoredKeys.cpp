/*
 * Keeps one process-wide map of key types, built on first use so that declarations made by static
 * initializers find it ready.
 */
#include "platform/store/StoredKeys.h"

namespace zd {

std::map<std::string, StoredKeys::Type>& StoredKeys::table() {
  static std::map<std::string, Type> keys;  // filled during static start-up, in any order
  return keys;
}

bool StoredKeys::declare(const std::string& key, Type type) {
  // A repeated key takes the latest type; the result is true either way.
  table()[key] = type;
  return true;
}

std::optional<StoredKeys::Type> StoredKeys::typeOf(const std::string& key) {
  auto it = table().find(key);
  if (it == table().end()) return std::nullopt;
  return it->second;
}

const std::map<std::string, StoredKeys::Type>& StoredKeys::all() { return table(); }

}  // namespace zd
