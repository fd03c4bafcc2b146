#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// What a strike looks like, carried by the blood effect's template, so each strike's copy
// plays it on the zombie it is put on: the figure is knocked away along the car's way and
// tumbles down to the road, a splat stays on the road where it was hit, and a "+10" rises
// from the strike and fades with the coins' pick-up sound. The strike itself (coins, sound, removal) is not touched.
class StrikeEffect : public zd::Component {
 public:
  zd::Ref<zd::Text> popup;  // a label the "+10" copies are made of; its own text stays empty
  float knockSpeed = 0.7f;  // of the car's speed
  float lift = 4.5f;        // m/s upwards at the strike
  float tumble = 620;       // degrees a second while airborne
  float popupSeconds = 1.1f;
  std::string coinClip = "coin";
  float coinVolume = 0.5f;

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<StrikeEffect>& c);

 private:
  void splat(zd::Vec3 at);
  void placePopup();

  zd::Ref<zd::GameObject> figure_;
  zd::Ref<zd::GameObject> popup_;  // this strike's "+10"
  zd::Vec3 velocity_{0};
  zd::Vec3 spinAxis_{1, 0, 0};
  zd::Vec3 strikePoint_{0};
  float age_ = 0;
  bool landed_ = false;
};

}  // namespace game
