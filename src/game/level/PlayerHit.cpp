#include "game/level/PlayerHit.h"

#include "game/level/CoinCollection.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Boundary.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

void PlayerHit::onTriggerEnter(GameObject& other) {
  if (other.tag != "Player") return;
  // A zombie is struck once: the car's further contacts in its last two seconds pay nothing.
  if (struck_) return;
  struck_ = true;
  Log::write("Player Enter");
  AnimationPlayer::of(*Charanim).play("Death");

  GameObject& blood = World::current().copy(*Blood, Vec3(0), Quat(1, 0, 0, 0));
  Effectparticle = &blood;
  blood.setParent(&gameObject(), true);
  blood.transform().setLocalPosition({0, 1.75f, 0});
  blood.setActive(true);

  gameObject().addComponent<AudioSource>();
  gameObject().getComponent<AudioSource>()->playOneShot(Zombieshit, kHitVolume);

  // The counter is a shared pointer, not a Ref: an empty one is reported the way a missing
  // reference is, and ends the strike here.
  CoinCollection* counter = CoinCollection::Instance.get();
  if (!counter) return Boundary::report(this, "onTriggerEnter", "empty reference CoinCollection.Instance");
  counter->Count += kCoins;
  Store::setInt("TotalCoins", Store::getInt("TotalCoins") + kCoins);
  World::current().destroy(gameObject(), kRemovalSeconds);
}

void PlayerHit::reflect(ClassBuilder<PlayerHit>& c) {
  c.field("Charanim", &PlayerHit::Charanim)
      .field("Blood", &PlayerHit::Blood)
      .field("Zombieshit", &PlayerHit::Zombieshit)
      .method("Destroyme", &PlayerHit::Destroyme);
}

ZD_REGISTER_COMPONENT(PlayerHit);

}  // namespace game
