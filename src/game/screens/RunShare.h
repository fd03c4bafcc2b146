#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The result screens' Share button: the level run just played becomes a link to the browser
// build's page with the run in its fragment ("#run=…"), handed to the share sheet or copied;
// `Status` says which.
class RunShare : public zd::Component {
 public:
  zd::Ref<zd::Text> Status;

  void Share();  // the button

  static void reflect(zd::ClassBuilder<RunShare>& c);
};

}  // namespace game
