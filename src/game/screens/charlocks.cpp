/*
 * The unlocked count is read once, in start, and decides which locks are hidden. No lock is ever
 * shown from here, so the scene must have them visible to begin with.
 */
#include "game/screens/charlocks.h"

#include "platform/store/Store.h"

namespace game {

using namespace zd;

void charlocks::start() {
  if (!Store::hasKey("TotalCharectersUnlocked")) Store::setInt("TotalCharectersUnlocked", 1);
  int32_t unlocked = Store::getInt("TotalCharectersUnlocked");
  // A cascade: each threshold passed hides the locks up to it again, then the next one.
  if (unlocked < 2) return;
  Lock2->setActive(false);
  // With 3 unlocked this test is passed, Lock2 and Lock3 are hidden, and the next test returns
  // with Lock4 and Lock5 untouched.
  if (unlocked < 3) return;
  Lock2->setActive(false);
  Lock3->setActive(false);
  if (unlocked < 4) return;
  Lock2->setActive(false);
  Lock3->setActive(false);
  Lock4->setActive(false);
  if (unlocked < 5) return;
  Lock2->setActive(false);
  Lock3->setActive(false);
  Lock4->setActive(false);
  Lock5->setActive(false);
}

void charlocks::reflect(ClassBuilder<charlocks>& c) {
  c.field("Lock2", &charlocks::Lock2)
      .field("Lock3", &charlocks::Lock3)
      .field("Lock4", &charlocks::Lock4)
      .field("Lock5", &charlocks::Lock5);
}

ZD_REGISTER_COMPONENT(charlocks);

}  // namespace game
