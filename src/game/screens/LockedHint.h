#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The hint under the character carousel: while a price tag shows (the centred character is
// not bought yet) it says so instead of inviting a tap that would do nothing.
class LockedHint : public zd::Component {
 public:
  zd::Ref<zd::Text> label;
  std::vector<zd::Ref<zd::GameObject>> priceTags;
  std::string lockedKey = "common.locked";  // a string table key
  zd::Color lockedColor{1, 0.45f, 0.35f, 1};

  void start() override;
  void lateUpdate() override;

  static void reflect(zd::ClassBuilder<LockedHint>& c);

 private:
  std::string openKey_, openText_;
  zd::Color openColor_{};
  int shown_ = -1;  // 1 locked, 0 open, -1 not yet shown
};

}  // namespace game
