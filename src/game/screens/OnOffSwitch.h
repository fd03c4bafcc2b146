#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// A switch of the settings panel stored as a string key: "Off" turns it off; absent or anything
// else, it is on. Shown by its button's colour and its label (the texts of `onKey` / `offKey`) only, never
// by activating objects, so a trace records nothing of it but the key.
class OnOffSwitch : public zd::Component {
 public:
  zd::Ref<zd::Image> Button;
  zd::Ref<zd::Text> Label;

  void awake() override;
  void Toggle();  // the button

 protected:
  OnOffSwitch(const char* key, const char* onKey, const char* offKey) : key_(key), onKey_(onKey), offKey_(offKey) {}
  static bool isOn(const char* key);
  template <class T>
  static void reflectSwitch(zd::ClassBuilder<T>& c) {
    c.field("Button", &T::Button).field("Label", &T::Label).method("Toggle", &T::Toggle);
  }

 private:
  void show();
  const char* key_;
  const char* onKey_;
  const char* offKey_;
};

}  // namespace game
