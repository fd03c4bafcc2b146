/*
 * Decides once, in start, whether the help overlay shows, and lets Help undo both the overlay and
 * the pause.
 */
#include "game/flow/helpnew.h"

#include "platform/store/Store.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void helpnew::start() {
  if (Store::getInt("CurrentLevel") == 1) {
    help->setActive(true);
    // Game time stands still until the scale is set back, as Help does.
    Time::setTimeScale(0);
  } else {
    help->setActive(false);
  }
}

void helpnew::Help() {
  Time::setTimeScale(1);
  help->setActive(false);
}

void helpnew::reflect(ClassBuilder<helpnew>& c) { c.field("help", &helpnew::help).method("Help", &helpnew::Help); }

ZD_REGISTER_COMPONENT(helpnew);

}  // namespace game
