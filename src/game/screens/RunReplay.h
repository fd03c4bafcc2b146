#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The result screens' Replay button: watches the level run just played, re-simulated on a
// throw-away store, and comes back to this screen as it was. `Status` says when there is none.
class RunReplay : public zd::Component {
 public:
  zd::Ref<zd::Text> Status;

  void Replay();  // the button

  static void reflect(zd::ClassBuilder<RunReplay>& c);
};

}  // namespace game
