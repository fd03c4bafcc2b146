#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The level's coin counter. Its static owns the latest level's counter, so the result
// screen can still read the count after the level scene is gone.
class CoinCollection : public zd::Component {
 public:
  static inline std::shared_ptr<CoinCollection> Instance;

  zd::Ref<zd::Text> CountText;
  int32_t Count = 0;

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<CoinCollection>& c);

 private:
  int32_t carscore = 0;  // declared by the game; nothing reads or writes it
};

}  // namespace game
