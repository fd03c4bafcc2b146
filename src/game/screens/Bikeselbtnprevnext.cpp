/*
 * Steps a row of three items left and right, and starts the level choice for one the player may
 * use. The local x of the "Bikes" strip is the only record of which item is centred: 0, -1 and -2
 * stand for items 1, 2 and 3. An arrow press reads it, starts the tweens through slide, and shows
 * the shop objects of Bikeselanim that suit the ownership marks in Store. Bikeselanim's start must
 * have set instance before an arrow is pressed.
 */
#include "game/screens/Bikeselbtnprevnext.h"

#include "game/screens/Bikeselanim.h"
#include "game/screens/CharacterChoice.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

namespace {
constexpr float kItemSize = 1.73f;
float stripX(const GameObject& strip) { return strip.transform().localPosition().x; }
}  // namespace

// The delays order the change: the old item shrinks from 0.1 s as the strip sets off, its circle
// from 0.25, the new circle grows from 0.45, and the new item from 0.65, just after the strip
// arrives at 0.1 + 0.5 = 0.6.
void Bikeselbtnprevnext::slide(GameObject& strip, float to, const Ref<GameObject>& arriving,
                               const Ref<GameObject>& arrivingCircle, float circleSize, const Ref<GameObject>& leaving,
                               const Ref<GameObject>& leavingCircle) {
  Tween::moveTo(strip, {.x = to, .time = 0.5f, .delay = 0.1f, .ease = EaseType::linear, .local = true});
  Tween::scaleTo(*arriving, {.x = kItemSize, .y = kItemSize, .delay = 0.65f, .ease = EaseType::easeInOutSine});
  Tween::scaleTo(*arrivingCircle, {.x = circleSize, .y = circleSize, .delay = 0.45f, .ease = EaseType::easeInOutSine});
  Tween::scaleTo(*leaving, {.x = 0, .y = 0, .delay = 0.1f, .ease = EaseType::easeInOutSine});
  Tween::scaleTo(*leavingCircle, {.x = 0, .y = 0, .delay = 0.25f, .ease = EaseType::easeInOutSine});
}

// The slide does not start before its delay, so the second test still sees the position
// from before the press: at most one step per press.
void Bikeselbtnprevnext::Rightarrow() {
  Ref<GameObject> strip = World::current().find("Bikes");
  // Exact comparison: while the strip is between two stops neither test matches, and the press
  // does nothing. The same holds at -2, the end of the row.
  if (stripX(*strip) == 0) {
    slide(*strip, -1, bike2, circle2, 1.83f, bike1, circle1);
    Bikeselanim& shop = *Bikeselanim::instance;
    if (Store::getInt("BikeBuy1") == 1) {
      shop.buy1->setActive(false);
      shop.buy2->setActive(false);
      shop.bike2cost->setActive(false);
    } else {
      shop.buy1->setActive(true);
      shop.buy2->setActive(false);
      shop.bike2cost->setActive(true);
      shop.bike3cost->setActive(false);
    }
  }
  if (stripX(*strip) == -1) {
    slide(*strip, -2, bike3, circle3, 1.9f, bike2, circle2);
    Bikeselanim& shop = *Bikeselanim::instance;
    shop.buy1->setActive(false);
    shop.buy2->setActive(true);
    shop.bike2cost->setActive(false);
    shop.bike3cost->setActive(true);
    // An owned item 3 leaves no shop object showing; this branch counts on bike2cost having been
    // hidden above.
    if (Store::getInt("BikeBuy2") == 2) {
      shop.buy1->setActive(false);
      shop.buy2->setActive(false);
      shop.bike3cost->setActive(false);
    } else {
      shop.buy2->setActive(true);
      shop.buy1->setActive(false);
      shop.bike3cost->setActive(true);
      shop.bike2cost->setActive(false);
    }
  }
}

// Stop -1 is tested first and leads to 0, so one press cannot also match the -2 test below.
void Bikeselbtnprevnext::Leftarrow() {
  Ref<GameObject> strip = World::current().find("Bikes");
  if (stripX(*strip) == -1) {
    slide(*strip, 0, bike1, circle1, kItemSize, bike2, circle2);
    // Item 1 is free to choose, so there is nothing to offer.
    Bikeselanim& shop = *Bikeselanim::instance;
    shop.buy1->setActive(false);
    shop.buy2->setActive(false);
    shop.bike2cost->setActive(false);
  }
  if (stripX(*strip) == -2) {
    slide(*strip, -1, bike2, circle2, 1.83f, bike3, circle3);
    Bikeselanim& shop = *Bikeselanim::instance;
    shop.buy1->setActive(true);
    if (Store::getInt("BikeBuy1") == 1) {
      shop.buy1->setActive(false);
      shop.buy2->setActive(false);
      shop.bike2cost->setActive(false);
      shop.bike3cost->setActive(false);
    } else {
      shop.buy1->setActive(true);
      shop.buy2->setActive(false);
      shop.bike2cost->setActive(true);
      shop.bike3cost->setActive(false);
    }
  }
}

void Bikeselbtnprevnext::Bike1() { CharacterChoice::choose(1, "LevelSelection"); }

// Without the ownership mark the press is ignored; item 1 alone needs none.
void Bikeselbtnprevnext::Bike2() {
  if (Store::getInt("BikeBuy1") == 1) CharacterChoice::choose(2, "LevelSelection");
}

void Bikeselbtnprevnext::Bike3() {
  if (Store::getInt("BikeBuy2") == 2) CharacterChoice::choose(3, "LevelSelection");
}

void Bikeselbtnprevnext::reflect(ClassBuilder<Bikeselbtnprevnext>& c) {
  c.field("bike1", &Bikeselbtnprevnext::bike1)
      .field("bike2", &Bikeselbtnprevnext::bike2)
      .field("bike3", &Bikeselbtnprevnext::bike3)
      .field("circle1", &Bikeselbtnprevnext::circle1)
      .field("circle2", &Bikeselbtnprevnext::circle2)
      .field("circle3", &Bikeselbtnprevnext::circle3)
      .method("Rightarrow", &Bikeselbtnprevnext::Rightarrow)
      .method("Leftarrow", &Bikeselbtnprevnext::Leftarrow)
      .method("Bike1", &Bikeselbtnprevnext::Bike1)
      .method("Bike2", &Bikeselbtnprevnext::Bike2)
      .method("Bike3", &Bikeselbtnprevnext::Bike3);
}

ZD_REGISTER_COMPONENT(Bikeselbtnprevnext);

}  // namespace game
