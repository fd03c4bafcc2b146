/*
 * Holds the component classes by name, with a second index by type that points into the first. The
 * pointers stay good because std::map does not move its nodes when others are added. Field and
 * method lookups try the class itself, then climb baseType, so a derived entry hides a base entry
 * of the same name.
 */
#include "platform/core/Registry.h"

namespace zd {

Registry& Registry::get() {
  // Built on first use, so static initialisers in other source files can register in whatever
  // order they run.
  static Registry registry;
  return registry;
}

const ClassInfo* Registry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

const ClassInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const std::string* Registry::facet(std::string_view key) const {
  auto it = facets_.find(key);
  return it == facets_.end() ? nullptr : &it->second;
}

ClassInfo& Registry::add(ClassInfo info) {
  std::string name = info.name;
  auto [it, inserted] = classes_.insert_or_assign(name, std::move(info));
  byType_[it->second.type] = &it->second;
  return it->second;
}

std::vector<std::string> Registry::classNames() const {
  std::vector<std::string> out;
  for (auto& [name, info] : classes_) out.push_back(name);
  return out;
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  // A class without a base holds typeid(void) here, which finds nothing and ends the climb.
  const ClassInfo* b = Registry::get().find(baseType);
  return b ? b->field(n) : nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  const ClassInfo* b = Registry::get().find(baseType);
  return b ? b->method(n) : nullptr;
}

}  // namespace zd
