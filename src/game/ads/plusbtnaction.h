#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The coin top-up popup's buttons: the plus button opens it and pauses the level.
class plusbtnaction : public zd::Component {
 public:
  zd::Ref<zd::GameObject> pluspopup;

  void Plusbtn();  // pause, show the popup
  void Ok();       // as Close: resume, hide the popup
  void Close();    // resume, hide the popup

  static void reflect(zd::ClassBuilder<plusbtnaction>& c);
};

}  // namespace game
