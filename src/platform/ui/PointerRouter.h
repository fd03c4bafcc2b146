#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>
#include "platform/input/InputTap.h"

#include "platform/core/Math.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace zd {

class World;
class GameObject;
class Object;

// Delivers pointer down, up and click to the topmost active UI element under the pointer,
// or, where no UI element is hit, to the 3D object a picker finds.
class PointerRouter {
 public:
  // The newest router is the current one (the running engine's) until it goes.
  explicit PointerRouter(World& world);
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;
  static PointerRouter& current() { return *current_; }
  static PointerRouter* currentOrNull() { return current_; }
  void makeCurrent() { current_ = this; }

  // A layer over the world that live input reaches alone (a watched run's controls): while set,
  // hit tests and names find only the layer, except inside Replayed, where the recorded input
  // finds everything but it. It is drawn with the rest.
  void setLayer(GameObject* root) { layer_ = root; }
  class Replayed {
   public:
    explicit Replayed(PointerRouter& r) : r_(r) { r_.replaying_ = true; }
    ~Replayed() { r_.replaying_ = false; }
    Replayed(const Replayed&) = delete;
    Replayed& operator=(const Replayed&) = delete;

   private:
    PointerRouter& r_;
  };

  void setScreenSize(int w, int h) { width_ = w, height_ = h; }
  void setWorldPicker(std::function<GameObject*(Vec2)> picker) { picker_ = std::move(picker); }

  static constexpr int kFocusPointer = -3;  // the pad's or the keys' press on the focused button
  void pointerDown(int pointerId, Vec2 position);
  // Presses by a finger or the mouse so far (not the focus's own).
  long long touchPresses() const { return touchPresses_; }
  void pointerUp(int pointerId, Vec2 position);
  // Every press ends where it began, with its up and never a click: the player looked away.
  void releaseAll();
  // Hears each press and release but the focus's own (a run's recorder).
  void setTap(InputTap* tap) { tap_ = tap; }

  // UI elements in drawing order (later ones on top).
  std::vector<GameObject*> drawOrder() const;
  // The same into `out` (cleared first), so a caller drawing every frame keeps its storage.
  void drawOrder(std::vector<GameObject*>& out) const;
  GameObject* hitTest(Vec2 position) const;
  // Screen rectangle of the first active UI element named `name`, if any.
  GameObject* findUiObject(std::string_view name) const;
  ScreenRect rectOf(GameObject& object) const;

 private:
  bool inLayer(const GameObject& o) const;
  bool reachable(const GameObject& o) const { return !layer_ || inLayer(o) != replaying_; }
  void tell(InputEvent::Kind kind, int pointerId, Vec2 p) {
    if (tap_ && !releasing_ && pointerId != kFocusPointer) tap_->heard({kind, false, pointerId, 0, p.x, p.y});
  }
  InputTap* tap_ = nullptr;
  GameObject* layer_ = nullptr;
  bool replaying_ = false;
  bool releasing_ = false;
  struct Press {
    std::weak_ptr<Object> life;
    GameObject* object;
    Vec2 at;
  };
  World& world_;
  int width_ = 1280, height_ = 720;
  std::function<GameObject*(Vec2)> picker_;
  std::map<int, Press> pressed_;
  long long touchPresses_ = 0;
  mutable std::vector<GameObject*> roots_;  // scratch of drawOrder
  PointerRouter* previous_ = nullptr;
  static inline PointerRouter* current_ = nullptr;
};

}  // namespace zd
