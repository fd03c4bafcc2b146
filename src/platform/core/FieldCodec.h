#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace zd {

class GameObject;
class Component;

// Turns the object paths of a scene file into live objects while the scene is built.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual GameObject* object(const std::string& path) const = 0;
  // Component of class `className` (any class derived from `base` when empty) on the object at `path`.
  virtual Component* component(const std::string& path, const std::string& className,
                               bool (*matches)(const Component*)) const = 0;
};

// Enable lets the component Ref codec below be chosen by a condition on T; a type with no codec
// fails to compile.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
inline void expect(bool ok, const char* what) {
  if (!ok) throw ContentError(std::string("expected ") + what);
}
inline float number(const nlohmann::json& j) {
  expect(j.is_number(), "a number");
  double v = j.get<double>();
  // Checked as a double, before the cast: 1e39 is refused, while 0.1 passes and is rounded.
  expect(std::abs(v) <= std::numeric_limits<float>::max(), "a number a float can hold");
  return static_cast<float>(v);
}
}  // namespace detail

template <>
struct FieldCodec<int32_t> {
  static void read(const nlohmann::json& j, int32_t& v, const RefResolver&) {
    detail::expect(j.is_number_integer(), "an integer");
    // Unsigned values are tested as uint64_t, because 18446744073709551615 read as int64_t would
    // become -1 and pass.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(INT32_MAX)
                                       : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
    detail::expect(fits, "a 32-bit integer");
    v = j.get<int32_t>();
  }
};
template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& j, float& v, const RefResolver&) { v = detail::number(j); }
};
template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& v, const RefResolver&) {
    detail::expect(j.is_boolean(), "true or false");
    v = j.get<bool>();
  }
};
template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& v, const RefResolver&) {
    detail::expect(j.is_string(), "a string");
    v = j.get<std::string>();
  }
};
template <int N>
struct VecCodec {
  template <class V>
  static void read(const nlohmann::json& j, V& v, const RefResolver&) {
    detail::expect(j.is_array() && j.size() == N, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[r, g, b, a]");
    // Elements are checked one at a time, so a bad third number leaves the first two already
    // stored.
    for (int i = 0; i < N; ++i) v[i] = detail::number(j[i]);
  }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {};
template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, Color& c, const RefResolver&) {
    detail::expect(j.is_array() && (j.size() == 3 || j.size() == 4), "[r, g, b] or [r, g, b, a]");
    c = {detail::number(j[0]), detail::number(j[1]), detail::number(j[2]), j.size() == 4 ? detail::number(j[3]) : 1.0f};
  }
};

// The names a scene writes for the values of a closed set (a collider's shape): specialised
// beside the enum with
//   static constexpr std::pair<std::string_view, E> kNames[] = {{"box", E::Box}, ...};
// A field of such a type is read once, when the scene loads; a name outside the set is an error.
template <class E>
struct FieldNames;

template <class E>
std::optional<E> fromFieldName(std::string_view name) {
  for (const auto& [known, value] : FieldNames<E>::kNames)
    if (known == name) return value;
  return std::nullopt;
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const nlohmann::json& j, E& v, const RefResolver&) {
    detail::expect(j.is_string(), "a string");
    const std::string& name = j.get_ref<const std::string&>();
    if (std::optional<E> value = fromFieldName<E>(name)) {
      v = *value;
      return;
    }
    std::string known;
    for (const auto& entry : FieldNames<E>::kNames)
      known += std::string(known.empty() ? "" : ", ") + "\"" + std::string(entry.first) + "\"";
    throw ContentError(DiagnosticText::quoted(name) + " is not one of " + known);
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static void read(const nlohmann::json& j, Ref<GameObject>& ref, const RefResolver& r);
};

// A reference to a component: "Path/To/Object" (first component of the field's type) or
// "Path/To/Object#ClassName".
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const nlohmann::json& j, Ref<T>& ref, const RefResolver& r) {
    if (j.is_null()) return ref.reset();
    detail::expect(j.is_string(), "a component path");
    std::string s = j.get<std::string>();
    std::string path = s, cls;
    if (auto hash = s.find('#'); hash != std::string::npos) {
      path = s.substr(0, hash);
      cls = s.substr(hash + 1);
    }
    Component* c = r.component(path, cls, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    if (!c) throw ContentError("no matching component at " + DiagnosticText::quoted(s, DiagnosticText::kPathBytes));
    ref.reset(dynamic_cast<T*>(c));
  }
};

// An optional value: null leaves it unset.
template <class T>
struct FieldCodec<std::optional<T>> {
  static void read(const nlohmann::json& j, std::optional<T>& v, const RefResolver& r) {
    if (j.is_null()) return v.reset();
    // emplace makes a fresh T to read into; if the read throws, v stays set.
    FieldCodec<T>::read(j, v.emplace(), r);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& v, const RefResolver& r) {
    detail::expect(j.is_array(), "a list");
    v.clear();
    // After clear, resize makes fresh elements, so no value of the old list carries over into the
    // new one.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], v[i], r);
  }
};

}  // namespace zd
