#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

namespace zd {

// The keys the game keeps in its progress store and the type each holds. The game declares its
// keys once at start-up; `zdrive progress set` writes only these, with their types.
class StoredKeys {
 public:
  enum class Type { Int, String };
  // byAmount: the game only ever adds to or takes from the number (coins), so two copies of the
  // game writing it at once both keep their change.
  static bool declare(const std::string& key, Type type, bool byAmount = false);
  static std::optional<Type> typeOf(const std::string& key);
  static bool changesByAmount(const std::string& key);
  static const std::map<std::string, Type>& all();  // by name
  static const char* name(Type t) { return t == Type::Int ? "int" : "string"; }

 private:
  static std::map<std::string, Type>& table();
  static std::set<std::string>& amounts();
};

}  // namespace zd
