#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"

namespace zd {

class Clock;

// What the house ad cards share: the card sits on a backdrop kept alive over every scene,
// drawn above every scene's UI and far larger than the reference screen, so it covers any
// aspect ratio and no tap reaches the game beneath; and the game's clock is held still until
// the card goes, as a network's full-screen ad pauses the app.
class HouseAdCard : public Component {
 public:
  void onDestroy() override;

 protected:
  // A new card of class Card on its own backdrop, holding the clock.
  template <class Card>
  static Card& open(const char* objectName, int sortOrder, Color backdrop) {
    Card& card = backdropFor(objectName, sortOrder, backdrop).template addComponent<Card>();
    card.holdClock();
    return card;
  }
  // A button on `o` whose click calls this card's registered method `method`.
  Button& callOnClick(GameObject& o, const std::string& method);
  void releaseClock();

 private:
  static GameObject& backdropFor(const char* objectName, int sortOrder, Color backdrop);
  void holdClock();

  Clock* held_ = nullptr;  // the clock this card holds still
};

}  // namespace zd
