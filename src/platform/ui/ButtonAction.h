#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"

namespace zd {

struct MethodInfo;

// One binding of a button to a component method: {"target": "Path#Class", "method": "Play",
// "arg": "Pause"}; the method is checked when the scene loads.
struct ButtonAction {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  std::string methodName;
  std::string arg;

  void invoke() const;
};

template <>
struct FieldCodec<ButtonAction> {
  static void read(const nlohmann::json& j, ButtonAction& a, const RefResolver& r);
};

}  // namespace zd
