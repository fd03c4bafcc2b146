#include "platform/store/StoredKeys.h"

namespace zd {

std::map<std::string, StoredKeys::Type>& StoredKeys::table() {
  static std::map<std::string, Type> keys;  // filled during static start-up, in any order
  return keys;
}

std::set<std::string>& StoredKeys::amounts() {
  static std::set<std::string> keys;
  return keys;
}

bool StoredKeys::declare(const std::string& key, Type type, bool byAmount) {
  table()[key] = type;
  if (byAmount) amounts().insert(key);
  return true;
}

bool StoredKeys::changesByAmount(const std::string& key) { return amounts().count(key) != 0; }

std::optional<StoredKeys::Type> StoredKeys::typeOf(const std::string& key) {
  auto it = table().find(key);
  if (it == table().end()) return std::nullopt;
  return it->second;
}

const std::map<std::string, StoredKeys::Type>& StoredKeys::all() { return table(); }

}  // namespace zd
