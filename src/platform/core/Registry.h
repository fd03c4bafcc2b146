#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentAllocator.h"
#include "platform/core/FieldCodec.h"

namespace zd {

class Component;

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, const RefResolver&)> set;
  std::function<void(Component& dst, const Component& src)> copy;
};

struct MethodInfo {
  std::string name;
  bool takesString = false;
  std::function<void(Component&, const std::string&)> call;
};

// What the engine knows of a component class by name: how to create it, the fields
// scene files may set, and the methods buttons and scheduled calls reach.
struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::type_index baseType = typeid(void);  // resolved on lookup: registration order is not fixed

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

class Registry {
 public:
  static Registry& get();
  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(std::type_index type) const;
  // Scene-file keys that stand for a built-in component ("mesh" → "MeshRenderer").
  void addFacet(std::string key, std::string className) { facets_[std::move(key)] = std::move(className); }
  const std::string* facet(std::string_view key) const;
  ClassInfo& add(ClassInfo info);
  std::vector<std::string> classNames() const;

 private:
  std::map<std::string, ClassInfo, std::less<>> classes_;
  std::map<std::type_index, const ClassInfo*> byType_;
  std::map<std::string, std::string, std::less<>> facets_;
};

// Registration helper handed to T::reflect.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // A field of T or of one of its bases (a shared base need not be registered itself).
  template <class M, class B>
  ClassBuilder& field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>, "a field of the class or of one of its bases");
    FieldInfo f;
    f.name = name;
    f.set = [member, name](Component& c, const nlohmann::json& j, const RefResolver& r) {
      FieldCodec<M>::read(j, static_cast<T&>(c).*member, r);
    };
    f.copy = [member](Component& dst, const Component& src) {
      static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A field whose new value the class takes up at once (a key that picks what to show).
  template <class M, class B>
  ClassBuilder& field(std::string name, M B::*member, void (T::*afterSet)()) {
    field(std::move(name), member);
    auto& set = info_.fields.back().set;
    set = [member, afterSet](Component& c, const nlohmann::json& j, const RefResolver& r) {
      FieldCodec<M>::read(j, static_cast<T&>(c).*member, r);
      (static_cast<T&>(c).*afterSet)();
    };
    return *this;
  }
  ClassBuilder& method(std::string name, void (T::*fn)()) {
    info_.methods.push_back({std::move(name), false, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  ClassBuilder& method(std::string name, void (T::*fn)(std::string)) {
    info_.methods.push_back({std::move(name), true, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
  ClassBuilder& method(std::string name, void (T::*fn)(const std::string&)) {
    info_.methods.push_back({std::move(name), true, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
  // Inherit the fields and methods of a registered base class.
  template <class B>
  ClassBuilder& base() {
    info_.baseType = std::type_index(typeid(B));
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
bool registerComponent(const char* name) {
  ClassInfo info;
  info.name = name;
  info.type = std::type_index(typeid(T));
  info.create = [] { return makeComponent<T>(); };
  ClassInfo& added = Registry::get().add(std::move(info));
  if constexpr (requires(ClassBuilder<T> & b) { T::reflect(b); }) {
    ClassBuilder<T> builder(added);
    T::reflect(builder);
  }
  return true;
}

}  // namespace zd

// Registers a component class under its own name. Put it in the class's .cpp file.
#define ZD_REGISTER_COMPONENT(T) static const bool zd_registered_##T [[maybe_unused]] = ::zd::registerComponent<T>(#T)
