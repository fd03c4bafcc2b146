#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// A popup's entrance: panel and buttons spring up from nothing. A popup that opens over a paused
// game sets `unscaledTime`, or its entrance would wait, invisible, for the game to go on.
class poupAnim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> popup, close, ok;
  bool unscaledTime = false;

  void start() override;

  static void reflect(zd::ClassBuilder<poupAnim>& c);
};

}  // namespace game
