#include "game/level/StrikeEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Clock.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace zd;

namespace {
constexpr float kGravity = 9.81f;
constexpr float kPopupRise = 90;  // reference pixels over its life
}  // namespace

void StrikeEffect::start() {
  GameObject* zombie = gameObject().parent();
  if (!zombie) return;  // the template itself, never struck
  for (GameObject* child : zombie->children())
    if (child->name == "Figure") figure_ = child;
  strikePoint_ = zombie->transform().position();

  // Away along the car's way, up, and turning over about the axis across it.
  Vec3 carVelocity(0);
  // The first "Player" object that has a Rigidbody decides; with none, the velocity stays zero and
  // the fallback direction below applies.
  for (GameObject* car : World::current().findAllWithTag("Player"))
    if (auto* body = car->getComponent<Rigidbody>()) {
      carVelocity = body->velocity();
      break;
    }
  Vec3 along(carVelocity.x, 0, carVelocity.z);
  float speed = glm::length(along);
  // Dividing by a speed near zero would give a meaningless direction, so below 0.1 m/s the figure
  // goes backwards from the way the zombie faces.
  Vec3 way = speed > 0.1f ? along / speed : zombie->transform().forward() * -1.0f;
  // With knockSpeed 0.7 a car at 20 m/s throws the figure at 14 m/s; below about 5.7 m/s the floor
  // of 4 takes over.
  velocity_ = way * std::max(speed * knockSpeed, 4.0f) + Vec3(0, lift, 0);
  spinAxis_ = glm::normalize(glm::cross(kUp, way));

  splat(strikePoint_);
  Audio::playOneShot(coinClip, coinVolume);  // the coins' pick-up, with the "+10"
  if (popup.valid() && popup->gameObject().parent()) {
    // The copy keeps the label's parent because placePopup() works out its offset from that
    // parent's centre.
    GameObject& pop = World::current().copy(popup->gameObject(), Vec3(0), Quat(1, 0, 0, 0), popup->gameObject().parent());
    pop.getComponent<Text>()->text = "+10";
    popup_ = &pop;
    placePopup();
  }
}

void StrikeEffect::update() {
  float dt = Time::deltaTime();
  age_ += dt;
  if (figure_.valid() && !landed_) {
    Transform& t = figure_->transform();
    velocity_.y -= kGravity * dt;
    Vec3 p = t.position() + velocity_ * dt;
    // The falling test matters because the figure starts near the strike height: height alone
    // could end the flight while it is still rising. A lift of 4.5 keeps it up for about 0.92 s.
    if (p.y <= strikePoint_.y && velocity_.y < 0) {  // down on the road: it lies where it fell
      p.y = strikePoint_.y;
      landed_ = true;
    } else {
      t.setRotation(angleAxis(tumble * dt, spinAxis_) * t.rotation());
    }
    t.setPosition(p);
  }
  if (popup_.valid()) placePopup();
}

void StrikeEffect::splat(Vec3 at) {
  GameObject& s = World::current().create("Splat");
  s.transform().setPosition({at.x, at.y + 0.035f, at.z});
  s.transform().setRotation(angleAxis(std::fmod(at.x * 37 + at.z * 11, 360.0f), kUp));
  s.transform().setLocalScale({2.4f, 0.02f, 1.7f});
  auto& mesh = s.addComponent<MeshRenderer>();
  mesh.shape = MeshKind::Sphere;
  mesh.color = {0.42f, 0.03f, 0.03f, 0.92f};
  mesh.castShadows = false;
}

// Over the strike point on the screen, rising and fading; gone after its time.
void StrikeEffect::placePopup() {
  Text* text = popup_->getComponent<Text>();
  float k = std::clamp(age_ / popupSeconds, 0.0f, 1.0f);
  if (k >= 1) {
    World::current().destroy(*popup_, 0);
    // Clearing the reference stops update() from placing a label that is already destroyed.
    popup_ = nullptr;
    return;
  }
  const Camera* camera = Camera::main();
  if (!camera) return;
  RenderCamera view;
  view.position = camera->transform().position();
  view.rotation = camera->transform().rotation();
  view.verticalFov = camera->fieldOfView;
  view.nearPlane = camera->nearClip;
  view.farPlane = camera->farClip;
  float w = float(Input::screenWidth()), h = float(Input::screenHeight());
  if (w <= 0 || h <= 0) return;
  Vec3 screen = CameraMatrices::of(view, w / h).toScreen(strikePoint_ + Vec3(0, 2.2f, 0), w, h);
  float scale = RectTransform::canvasScale(int(w), int(h));
  // Offset from the parent's centre, in reference pixels, y up.
  Vec2 offset((screen.x - w * 0.5f) / scale, (h * 0.5f - screen.y) / scale + kPopupRise * k);
  popup_->transform().setLocalPosition({offset.x, offset.y, 0});
  // A point behind the camera still projects to some pixel, so depth hides it. The fade starts
  // slowly: half way through, alpha is still 0.75.
  text->color.a = screen.z > 0 ? 1 - k * k : 0;
}

void StrikeEffect::reflect(ClassBuilder<StrikeEffect>& c) {
  c.field("popup", &StrikeEffect::popup)
      .field("knockSpeed", &StrikeEffect::knockSpeed)
      .field("lift", &StrikeEffect::lift)
      .field("tumble", &StrikeEffect::tumble)
      .field("popupSeconds", &StrikeEffect::popupSeconds)
      .field("coinClip", &StrikeEffect::coinClip)
      .field("coinVolume", &StrikeEffect::coinVolume);
}

ZD_REGISTER_COMPONENT(StrikeEffect);

}  // namespace game
