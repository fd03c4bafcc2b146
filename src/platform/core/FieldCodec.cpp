#include "platform/core/FieldCodec.h"

#include "platform/core/DiagnosticText.h"
#include "platform/core/GameObject.h"

namespace zd {

void FieldCodec<Ref<GameObject>>::read(const nlohmann::json& j, Ref<GameObject>& ref, const RefResolver& r) {
  if (j.is_null()) return ref.reset();
  detail::expect(j.is_string(), "an object path");
  GameObject* o = r.object(j.get<std::string>());
  if (!o) throw ContentError("no object at path " + DiagnosticText::quoted(j.get<std::string>(), DiagnosticText::kPathBytes));
  ref.reset(o);
}

}  // namespace zd
