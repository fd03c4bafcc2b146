#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/RenderFrame.h"
#include "platform/ui/RectTransform.h"

namespace zd {

class DrawInterpolation;
class GameObject;
class PointerRouter;
class Text;
class World;

// Turns the running world into the frame the renderer draws: every active MeshRenderer, the
// camera that is drawn, the scene's Environment and the UI in the pointer router's order, so
// what is on top on screen is what takes the tap. Needs no GL; the frame's storage (and the
// strings of its labels) is reused from one call to the next.
class SceneRenderer {
 public:
  // Fills the frame for a screen of `size` pixels. The router gives the UI order; the UI rects
  // come from the same layout code its hit tests use.
  // `highlighted` (the pad's or the keys' focus) gets a bright ring around it.
  const RenderFrame& build(const World& world, const PointerRouter& pointers, glm::ivec2 size,
                           const GameObject* highlighted = nullptr);
  static constexpr Color kHighlight{1.0f, 0.86f, 0.2f, 1.0f};
  static constexpr float kHighlightWidth = 6;  // reference pixels around the button
  const RenderFrame& frame() const { return frame_; }
  // Where physics bodies are drawn between steps; none: where their transforms are.
  void setInterpolation(const DrawInterpolation* interpolation) { interpolation_ = interpolation; }
  // Who draws a ModelPortrait into a texture (the window's renderer); none: plain images.
  void setPortraitMaker(std::function<TextureId(const PortraitRequest&)> maker) { portraitMaker_ = std::move(maker); }
  // UI trees left undrawn, named by their top-level object (a watched run's ad cards, which it
  // still simulates: they hold its clock); none: everything is drawn.
  void setUndrawn(std::vector<std::string> roots) { undrawn_ = std::move(roots); }

  // Every label's size times this ("Large text"); 1 unless the window says otherwise.
  void setTextScale(float scale) { textScale_ = scale; }
  // A label as it is handed to the renderer: its text, colour and sizes in a rect of the screen.
  static void describeLabel(UiText& out, const Text& text, const PixelRect& rect, float canvasScale, float objectScale,
                            float textScale);

  static FillMethod fillMethodOf(std::string_view method);
  static TextAlign textAlignOf(std::string_view align);
  // A UI rect (pixels, origin bottom-left, y up) in the renderer's pixels (origin top-left, y down).
  static PixelRect toPixelRect(const ScreenRect& rect, int screenHeight);

 private:
  void addMeshes(const World& world);
  void addCamera();
  void addEnvironment(const World& world);
  void addUi(const PointerRouter& pointers, glm::ivec2 size, const GameObject* highlighted);
  void addUiElement(GameObject& object, glm::ivec2 size, float canvasScale, bool highlighted);
  template <class T>
  T& nextUiItem();

  RenderFrame frame_;
  const DrawInterpolation* interpolation_ = nullptr;
  std::function<TextureId(const PortraitRequest&)> portraitMaker_;
  float textScale_ = 1;
  size_t uiUsed_ = 0;
  std::vector<GameObject*> uiOrder_;
  std::vector<std::string> undrawn_;
};

}  // namespace zd
