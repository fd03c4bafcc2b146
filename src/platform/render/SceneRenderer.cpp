#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawInterpolation.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelPortrait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"

namespace zd {

namespace {

Color tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

// Null means either missing or disabled, so callers need a single test.
template <class T>
T* enabledComponent(const GameObject& o) {
  T* c = o.getComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

FillMethod SceneRenderer::fillMethodOf(std::string_view method) {
  if (method == "horizontal") return FillMethod::Horizontal;
  if (method == "radial") return FillMethod::Radial360;
  return FillMethod::Full;
}

TextAlign SceneRenderer::textAlignOf(std::string_view align) {
  if (align == "left") return TextAlign::Left;
  if (align == "right") return TextAlign::Right;
  return TextAlign::Center;
}

// ScreenRect has y going up and PixelRect has y going down, so the top edge comes from max.y. On a
// screen 720 high, a rect from y 100 to 150 starts at 570 and is 50 high.
PixelRect SceneRenderer::toPixelRect(const ScreenRect& r, int screenHeight) {
  Vec2 size = r.size();
  return {r.min.x, static_cast<float>(screenHeight) - r.max.y, size.x, size.y};
}

// The result refers to frame_, so the next build() overwrites it.
const RenderFrame& SceneRenderer::build(const World& world, const PointerRouter& pointers, glm::ivec2 size,
                                        const GameObject* highlighted) {
  addMeshes(world);
  addCamera();
  addEnvironment(world);
  addUi(pointers, size, highlighted);
  return frame_;
}

void SceneRenderer::addMeshes(const World& world) {
  frame_.instances.clear();
  const DrawInterpolation* blend = interpolation_ && !interpolation_->empty() ? interpolation_ : nullptr;
  for (const auto& object : world.objects()) {
    if (!object->activeInHierarchy() || object->isDestroyed()) continue;
    for (const auto& component : object->components()) {
      auto* mesh = dynamic_cast<const MeshRenderer*>(component.get());
      if (!mesh || !mesh->enabled() || mesh->isDestroyed()) continue;
      Mat4 model = object->transform().localToWorld();
      if (const Mat4* correction = blend ? blend->correctionOf(*object) : nullptr) model = *correction * model;
      frame_.instances.push_back({mesh->shape, model, mesh->color, mesh->castShadows});
    }
  }
}

void SceneRenderer::addCamera() {
  RenderCamera& out = frame_.camera;
  out = RenderCamera{};
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Transform& t = camera->transform();
  out.position = t.position();
  out.rotation = t.rotation();
  if (interpolation_ && !interpolation_->empty()) {
    if (const Mat4* correction = interpolation_->correctionOf(camera->gameObject())) {
      out.position = Vec3(*correction * Vec4(out.position, 1));  // carried by a body
      out.rotation = glm::quat_cast(glm::mat3(*correction)) * out.rotation;
    } else if (const GameObject* followed = camera->followedInDrawing()) {
      out.position += interpolation_->offsetOf(*followed);
    }
  }
  out.verticalFov = camera->fieldOfView;
  out.nearPlane = camera->nearClip;
  out.farPlane = camera->farClip;
}

void SceneRenderer::addEnvironment(const World& world) {
  static const Environment kDefaults;  // a scene without one looks like one with the defaults
  const Environment* env = &kDefaults;
  for (const auto& object : world.objects()) {
    if (!object->activeInHierarchy() || object->isDestroyed()) continue;
    // The first enabled Environment in world order wins; later ones are ignored.
    if (const Environment* e = enabledComponent<Environment>(*object)) {
      env = e;
      break;
    }
  }
  RenderLighting& light = frame_.lighting;
  light.skyColor = env->sky;
  light.sunDirection = env->sunDirection;
  light.sunColor = env->sunColor;
  light.ambientColor = env->ambient;
  light.fogColor = env->fog;
  light.fogStart = env->fogStart;
  light.fogEnd = env->fogEnd;
  light.discRadius = env->moonRadius;
  light.discDirection = env->moonDirection;
  light.discColor = env->moonColor;
}

// Hands out the next slot of frame_.ui, growing it when needed. A slot that already holds a T
// comes back with its old values, so the caller must set every field. Finish with the reference
// before the next call, as growth may move the items.
template <class T>
T& SceneRenderer::nextUiItem() {
  std::vector<UiItem>& ui = frame_.ui;
  if (uiUsed_ == ui.size()) ui.emplace_back(std::in_place_type<T>);
  UiItem& slot = ui[uiUsed_++];
  if (T* reused = std::get_if<T>(&slot)) return *reused;
  return slot.emplace<T>();
}

void SceneRenderer::addUi(const PointerRouter& pointers, glm::ivec2 size, const GameObject* highlighted) {
  uiUsed_ = 0;
  pointers.drawOrder(uiOrder_);
  const float scale = RectTransform::canvasScale(size.x, size.y);
  for (GameObject* object : uiOrder_) {
    if (!undrawn_.empty()) {
      const GameObject* root = object;
      while (root->parent()) root = root->parent();
      if (std::find(undrawn_.begin(), undrawn_.end(), root->name) != undrawn_.end()) continue;
    }
    addUiElement(*object, size, scale, object == highlighted);
  }
  frame_.ui.erase(frame_.ui.begin() + static_cast<std::ptrdiff_t>(uiUsed_), frame_.ui.end());
}

void SceneRenderer::addUiElement(GameObject& object, glm::ivec2 size, float canvasScale, bool highlighted) {
  const auto* image = enabledComponent<Image>(object);
  const auto* text = enabledComponent<Text>(object);
  if (!image && (!text || text->text.empty()) && !highlighted) return;
  const auto* rect = object.getComponent<RectTransform>();
  const PixelRect pixels = toPixelRect(rect->screenRect(size.x, size.y), size.y);
  const Vec3 scale = glm::abs(object.transform().lossyScale());

  if (highlighted) {  // a ring: a bright plate a little larger, under the button's own image
    const float w = kHighlightWidth * canvasScale;
    UiImage& ring = nextUiItem<UiImage>();
    ring.rect = {pixels.x - w, pixels.y - w, pixels.width + 2 * w, pixels.height + 2 * w};
    ring.color = kHighlight;
    ring.texture = {};
    ring.fill = FillMethod::Full;
    ring.fillAmount = 1;
    ring.cornerRadius = (image ? image->cornerRadius * canvasScale * std::min(scale.x, scale.y) : 0) + w;
  }

  // A pressed button tints its image, or its label when it has no image.
  const auto* button = enabledComponent<Button>(object);
  const Color tint = button && button->pressed() ? button->pressedTint : Color{};

  if (image) {
    UiImage& out = nextUiItem<UiImage>();
    out.rect = pixels;
    out.color = tinted(image->color, tint);
    out.texture = {};
    if (portraitMaker_)
      // An image shrunk to nothing (a popup before its entrance) needs no picture, nor one of its
      // own aspect.
      if (const auto* portrait = enabledComponent<ModelPortrait>(object);
          portrait && portrait->model.valid() && pixels.width > 0 && pixels.height > 0)
        out.texture = portraitMaker_(portrait->request(pixels.width / pixels.height));
    out.fill = fillMethodOf(image->fillMethod);
    out.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
    out.cornerRadius = image->cornerRadius * canvasScale * std::min(scale.x, scale.y);
  }
  if (text && !text->text.empty()) {
    UiText& out = nextUiItem<UiText>();
    describeLabel(out, *text, pixels, canvasScale, scale.y, textScale_);
    if (!image) out.color = tinted(text->color, tint);
  }
}

void SceneRenderer::describeLabel(UiText& out, const Text& text, const PixelRect& rect, float canvasScale, float objectScale,
                                  float textScale) {
  const float pixels = canvasScale * objectScale;
  out.rect = rect;
  out.text.assign(text.text);  // keeps the slot's storage
  out.pixelSize = text.fontSize * textScale * pixels;
  out.leastPixelSize = Text::leastFontSize(text.fontSize * textScale) * pixels;
  out.wrap = text.wrap;
  out.color = text.color;
  out.align = textAlignOf(text.align);
  out.verticalAlign = TextVerticalAlign::Middle;
  out.outline = true;
}

}  // namespace zd
