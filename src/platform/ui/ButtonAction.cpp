#include "platform/ui/ButtonAction.h"

#include "platform/core/Boundary.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/Registry.h"

namespace zd {

void ButtonAction::invoke() const {
  Boundary::run(target.raw(), methodName.c_str(), [&] { method->call(*target.get(), arg); });
}

void FieldCodec<ButtonAction>::read(const nlohmann::json& j, ButtonAction& a, const RefResolver& r) {
  detail::expect(j.is_object() && j.contains("target") && j.contains("method"), "{\"target\": …, \"method\": …}");
  FieldCodec<Ref<Component>>::read(j["target"], a.target, r);
  FieldCodec<std::string>::read(j["method"], a.methodName, r);
  if (j.contains("arg")) FieldCodec<std::string>::read(j["arg"], a.arg, r);
  const ClassInfo* info = Registry::get().find(std::type_index(typeid(*a.target.raw())));
  a.method = info ? info->method(a.methodName) : nullptr;
  if (!a.method) throw ContentError("component has no method " + DiagnosticText::quoted(a.methodName));
  if (a.method->takesString != j.contains("arg"))
    throw ContentError("method " + DiagnosticText::quoted(a.methodName) +
                       (a.method->takesString ? " needs an \"arg\"" : " takes no \"arg\""));
}

}  // namespace zd
