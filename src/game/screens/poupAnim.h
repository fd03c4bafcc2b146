#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// A popup's entrance: panel and buttons spring up from nothing.
class poupAnim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> popup, close, ok;

  void start() override;

  static void reflect(zd::ClassBuilder<poupAnim>& c);
};

}  // namespace game
