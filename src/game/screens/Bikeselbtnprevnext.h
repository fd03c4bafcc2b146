#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// The selection carousel's arrows and select buttons. The strip "Bikes" holds the three
// items; its local x says which one is centred (0, -1, -2), any other value means it is
// sliding and the arrows do nothing. There is no state besides that position.
class Bikeselbtnprevnext : public zd::Component {
 public:
  zd::Ref<zd::GameObject> bike1, bike2, bike3;
  zd::Ref<zd::GameObject> circle1, circle2, circle3;

  void Rightarrow();
  void Leftarrow();
  void Bike1();
  void Bike2();
  void Bike3();

  static void reflect(zd::ClassBuilder<Bikeselbtnprevnext>& c);

 private:
  // One step of the carousel: the strip slides one item, the leaving item and its circle
  // shrink away, then the arriving circle and item grow.
  void slide(zd::GameObject& strip, float to, const zd::Ref<zd::GameObject>& arriving,
             const zd::Ref<zd::GameObject>& arrivingCircle, float circleSize, const zd::Ref<zd::GameObject>& leaving,
             const zd::Ref<zd::GameObject>& leavingCircle);
};

}  // namespace game
