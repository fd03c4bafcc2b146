#include "platform/ads/HouseAdCard.h"

#include <typeindex>
#include <utility>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace zd {

GameObject& HouseAdCard::backdropFor(const char* objectName, int sortOrder, Color backdrop) {
  constexpr float w = RectTransform::kReferenceWidth, h = RectTransform::kReferenceHeight;
  GameObject& root = UiBuilder::element(objectName, nullptr, {0.5f, 0.5f}, {0, 0}, {w * 4, h * 4}, backdrop);
  World::current().keepAlive(root);
  root.getComponent<RectTransform>()->sortOrder = sortOrder;
  return root;
}

void HouseAdCard::holdClock() {
  held_ = &Time::clock();
  held_->hold();
}

void HouseAdCard::releaseClock() {
  if (held_) std::exchange(held_, nullptr)->release();
}

void HouseAdCard::onDestroy() { releaseClock(); }

Button& HouseAdCard::callOnClick(GameObject& o, const std::string& method) {
  ButtonAction a;
  a.target = this;
  a.methodName = method;
  a.method = Registry::get().find(std::type_index(typeid(*this)))->method(method);
  Button& button = o.addComponent<Button>();
  button.onClick.push_back(std::move(a));
  return button;
}

}  // namespace zd
