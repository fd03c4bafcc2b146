#include "game/level/playerHealthbar.h"

#include "platform/scene/SceneManager.h"

namespace game {

using namespace zd;

void playerHealthbar::start() { Health = MaxHealth; }

void playerHealthbar::update() {
  HealthBar->fillAmount = Health / MaxHealth;
  // Asked again every frame until the scene is replaced.
  if (Health <= 0) Scenes::load("Fail");
}

void playerHealthbar::reflect(ClassBuilder<playerHealthbar>& c) { c.field("HealthBar", &playerHealthbar::HealthBar); }

ZD_REGISTER_COMPONENT(playerHealthbar);

}  // namespace game
