#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "platform/core/World.h"

using namespace zd;

namespace {

// The world matrix worked out afresh from the local placements up the chain, the way a
// transform without a kept matrix does it.
Mat4 fresh(const GameObject& o) {
  const Transform& t = o.transform();
  Mat4 local =
      glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1), t.localScale());
  return o.parent() ? fresh(*o.parent()) * local : local;
}
Vec3 freshPosition(const GameObject& o) {
  Vec3 l = o.transform().localPosition();
  return o.parent() ? Vec3(fresh(*o.parent()) * Vec4(l, 1)) : l;
}

}  // namespace

// A chain A > B > C and a second root D. After every kind of change, anywhere in the chain,
// the kept world matrices and positions must be exactly the ones worked out afresh.
class TransformTest : public EngineFixture {
 public:  // the cases below reach the chain through the fixture
  void SetUp() override {
    EngineFixture::SetUp();
    a = &object("A");
    b = &object("B", a);
    c = &object("C", b);
    d = &object("D");
    a->transform().setLocalPosition({1, 2, 3});
    a->transform().setLocalEulerAngles({10, 20, 30});
    a->transform().setLocalScale({1, 2, 0.5f});
    b->transform().setLocalPosition({-4, 0.5f, 7});
    b->transform().setLocalEulerAngles({0, 95, 0});
    c->transform().setLocalPosition({0.25f, 1.75f, -2});
    c->transform().setLocalScale({3, 3, 3});
    d->transform().setLocalPosition({50, 0, -20});
    d->transform().setLocalEulerAngles({0, 0, 45});
  }
  void read() {  // fills every kept matrix
    for (GameObject* o : {a, b, c, d}) {
      (void)o->transform().localToWorld();
      (void)o->transform().position();
    }
  }
  void expectFresh(const char* what) {
    for (GameObject* o : {a, b, c, d}) {
      EXPECT_EQ(o->transform().localToWorld(), fresh(*o)) << what << ": " << o->name;
      EXPECT_EQ(o->transform().position(), freshPosition(*o)) << what << ": " << o->name;
    }
  }

  GameObject *a, *b, *c, *d;
};

TEST_F(TransformTest, KeptWorldMatricesFollowEveryChange) {
  struct Case {
    const char* what;
    std::function<void(TransformTest&)> change;
  };
  const Case cases[] = {
      {"own local position",
       [](TransformTest& t) {
         t.c->transform().setLocalPosition({9, 9, 9});
       }},
      {"parent's local rotation", [](TransformTest& t) { t.b->transform().setLocalRotation(angleAxis(33, kRight)); }},
      {"root's local scale",
       [](TransformTest& t) {
         t.a->transform().setLocalScale({2, 2, 2});
       }},
      {"root's Euler angles",
       [](TransformTest& t) {
         t.a->transform().setLocalEulerAngles({0, 181, 0});
       }},
      {"root moved in the world",
       [](TransformTest& t) {
         t.a->transform().setPosition({-3, 4, 5});
       }},
      {"parent turned in the world", [](TransformTest& t) { t.b->transform().setRotation(angleAxis(-60, kUp)); }},
      {"parent turned in its own frame",
       [](TransformTest& t) {
         t.b->transform().rotate({5, 6, 7});
       }},
      {"root turned in the world frame",
       [](TransformTest& t) {
         t.a->transform().rotate({0, 90, 0}, true);
       }},
      {"parent translated",
       [](TransformTest& t) {
         t.b->transform().translate({1, -1, 1});
       }},
      {"root turned about a point",
       [](TransformTest& t) {
         t.a->transform().rotateAround({0, 0, 0}, kUp, 40);
       }},
      {"parent looks at a point",
       [](TransformTest& t) {
         t.b->transform().lookAt({10, 3, 10});
       }},
      {"moved under another root", [](TransformTest& t) { t.c->setParent(t.d); }},
      {"moved under another root, local kept", [](TransformTest& t) { t.c->setParent(t.d, false); }},
      {"moved under another root, then that root moves",
       [](TransformTest& t) {
         t.c->setParent(t.d);
         t.read();
         t.d->transform().setLocalPosition({0, 100, 0});
       }},
      {"parent moved under another root", [](TransformTest& t) { t.b->setParent(t.d); }},
      {"parent made a root", [](TransformTest& t) { t.b->setParent(nullptr); }},
      {"root put under another", [](TransformTest& t) { t.a->setParent(t.d); }},
      {"placed in the world under a moved root",
       [](TransformTest& t) {
         t.a->transform().setLocalPosition({7, 7, 7});
         t.c->transform().setPosition({1, 1, 1});
       }},
      {"grandparent and own placement in turn",
       [](TransformTest& t) {
         t.a->transform().setLocalRotation(angleAxis(12, kForward));
         t.read();
         t.c->transform().setLocalPosition({-1, -1, -1});
         t.read();
         t.a->transform().setLocalPosition({0, 0, 0});
       }},
  };
  for (const Case& k : cases) {
    SetUp();
    read();
    k.change(*this);
    expectFresh(k.what);
    expectFresh(k.what);  // read twice: the kept values hold
  }
}

// Placing in the world goes through the parent's kept inverse; it must land where the inverse
// worked out afresh puts it, also right after the parent moved.
TEST_F(TransformTest, PlacingInTheWorldUsesTheParentAsItIsNow) {
  const Vec3 targets[] = {{0, 0, 0}, {10, -2, 3.5f}, {-7, 8, 1e3f}};
  for (Vec3 target : targets) {
    read();
    b->transform().setLocalPosition(b->transform().localPosition() + Vec3(0.5f, 0, 0));
    c->transform().setPosition(target);
    EXPECT_EQ(c->transform().localPosition(), Vec3(glm::inverse(fresh(*b)) * Vec4(target, 1)));
    EXPECT_EQ(c->transform().position(), freshPosition(*c));
  }
}
