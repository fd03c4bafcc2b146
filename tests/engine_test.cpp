#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/ModuleTable.h"
#include "platform/core/Boundary.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/time/Clock.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"

using namespace zd;

namespace {

// Records every hook it receives, in one shared journal.
std::vector<std::string> journal;

class Recorder : public Component {
 public:
  // Listed in reflect, so copying an object carries it over. On an active object awake and
  // onEnable run inside addComponent, so entries written before a test sets its own label still
  // begin with "r".
  std::string label = "r";
  void awake() override { journal.push_back(label + ".awake"); }
  void onEnable() override { journal.push_back(label + ".onEnable"); }
  void onDisable() override { journal.push_back(label + ".onDisable"); }
  void start() override { journal.push_back(label + ".start"); }
  void update() override { journal.push_back(label + ".update"); }
  void lateUpdate() override { journal.push_back(label + ".lateUpdate"); }
  void fixedUpdate() override { journal.push_back(label + ".fixedUpdate"); }
  void onDestroy() override { journal.push_back(label + ".onDestroy"); }
  void Ping() { journal.push_back(label + ".Ping@" + std::to_string(Time::time())); }
  // schedule finds Ping by the string given here, and the copy test depends on label being listed
  // as a field.
  static void reflect(ClassBuilder<Recorder>& c) { c.field("label", &Recorder::label).method("Ping", &Recorder::Ping); }
};
ZD_REGISTER_COMPONENT(Recorder);

// Counts frames; a bare update hook.
class Counter : public Component {
 public:
  int updates = 0;
  void update() override { ++updates; }
};
ZD_REGISTER_COMPONENT(Counter);

// Started at time 0, the routine leaves marks at 0, 1.0 and 1.5. The number of marks tells how far
// it got, since the later two are added only after the wait before them has ended.
class Waiter : public Component {
 public:
  std::vector<double> marks;
  void start() override { startRoutine(run()); }
  Routine run() {
    marks.push_back(Time::time());
    co_await waitSeconds(1.0f);
    marks.push_back(Time::time());
    co_await waitSeconds(0.5f);
    marks.push_back(Time::time());
  }
};
ZD_REGISTER_COMPONENT(Waiter);

// Uses a reference in the middle of its steps.
class Stepper : public Component {
 public:
  Ref<GameObject> target;
  std::vector<std::string> steps;
  void update() override {
    steps.push_back("before");
    // With no target set, the arrow throws MissingReference and the update ends here, so "after"
    // is absent from steps for that call.
    target->name = "touched";
    steps.push_back("after");
  }
};
ZD_REGISTER_COMPONENT(Stepper);

// Gives the first entry equal to the whole string, or npos if there is none; the tests use npos to
// show that a hook did not run.
size_t indexOf(const std::string& s) {
  for (size_t i = 0; i < journal.size(); ++i)
    if (journal[i] == s) return i;
  return std::string::npos;
}

}  // namespace

class EngineTest : public EngineFixture {
 protected:
  // The journal is global and outlives a single test, so entries left by an earlier one must go
  // before the body starts.
  void SetUp() override {
    EngineFixture::SetUp();
    journal.clear();
  }
};

TEST_F(EngineTest, FrameRunsHooksInTheFixedOrder) {
  auto& o = object("A");
  o.addComponent<Recorder>();
  // A delay of 0 still waits for a frame: the call is not in the journal until the first frame,
  // where it comes between update and lateUpdate at time 0.
  o.getComponent<Recorder>()->schedule("Ping", 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.onEnable"}));
  journal.clear();
  engine->runFrame(1.0 / 50);  // the first frame has no elapsed time, so no physics step yet
  EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.update", "r.Ping@0.000000", "r.lateUpdate"}));
  journal.clear();
  // Now 1/50 s has passed, enough for one physics step, which comes before update. start is not
  // repeated.
  engine->runFrame(1.0 / 50);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.fixedUpdate", "r.update", "r.lateUpdate"}));
}

TEST_F(EngineTest, PhysicsStepsFollowScaledTimeWithACap) {
  auto& r = object("A").addComponent<Recorder>();
  (void)r;
  frames(1);
  journal.clear();
  engine->runFrame(0.1);  // five steps of 1/50
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixedUpdate"), 5);
  journal.clear();
  // Ten seconds would be 500 steps of 1/50 s; the count stops at maxPhysicsStepsPerFrame instead.
  engine->runFrame(10.0);  // a stall: capped, no spiral afterwards
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixedUpdate"), engine->maxPhysicsStepsPerFrame);
  journal.clear();
  // Were the backlog of the stall carried over, this frame would run up to the cap again. Two
  // steps at most shows that the excess was dropped.
  engine->runFrame(1.0 / 50);
  EXPECT_LE(std::count(journal.begin(), journal.end(), "r.fixedUpdate"), 2);
}

TEST_F(EngineTest, TimeScaleZeroFreezesGameTimePhysicsSchedulesAndRoutines) {
  auto& o = object("A");
  auto& rec = o.addComponent<Recorder>();
  auto& waiter = o.addComponent<Waiter>();
  // Runs start, so the waiter has its first mark at time 0 and sits in its one-second wait before
  // the clock is frozen.
  frames(1);
  rec.schedule("Ping", 0.5f);
  Time::setTimeScale(0);
  journal.clear();
  // At scale 1 these frames would make two seconds, past the scheduled call and both waits.
  frames(120);
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(indexOf("r.fixedUpdate"), std::string::npos);
  EXPECT_EQ(indexOf("r.Ping@0.500000"), std::string::npos);
  EXPECT_EQ(waiter.marks.size(), 1u);
  EXPECT_NE(indexOf("r.update"), std::string::npos);  // frames still run
  Time::setTimeScale(1);
  // 100 frames are about 1.67 s, past the call at 0.5 and the waits that end at 1.0 and 1.5. The
  // frozen frames counted towards none of them.
  frames(100);
  EXPECT_NE(indexOf("r.Ping@0.500000"), std::string::npos);
  EXPECT_EQ(waiter.marks.size(), 3u);
}

// Something outside the game (an ad over it) holds the clock: game time stands still, and
// the scale the game set last, before or under the hold, is in force again once released.
TEST(ClockHold, StandsStillUnderAHoldAndGivesTheGamesOwnScaleBack) {
  // told lists changes of the scale in force, not calls. When the game pauses under a hold it is
  // just {0}: the hold takes 1 to 0, then neither the game's own 0 nor the release changes
  // anything.
  struct Case {
    const char* label;
    float before;
    std::optional<float> setWhileHeld;
    int holds;
    float after;
    std::vector<float> told;  // what the trace hears
  } cases[] = {
      {"over play", 1, std::nullopt, 1, 1, {0, 1}},
      {"over a paused game", 0, std::nullopt, 1, 0, {}},
      {"the game pauses under it", 1, 0.0f, 1, 0, {0}},
      {"the game resumes under it", 0, 1.0f, 1, 1, {1}},
      {"the game slows down under it", 1, 0.5f, 1, 0.5f, {0, 0.5f}},
      {"two holds, the game runs on after the second", 1, std::nullopt, 2, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Clock clock;
    // A zero-length frame comes first, so time stands at 0 and the 0.5 s frame after the release
    // accounts for all the time that passes.
    clock.beginFrame(0);
    clock.setTimeScale(c.before);
    std::vector<float> told;
    // Registered after the initial scale is set, so that setting does not show up in told.
    clock.onTimeScaleChanged([&](float s) { told.push_back(s); });
    for (int i = 0; i < c.holds; ++i) clock.hold();
    if (c.setWhileHeld) clock.setTimeScale(*c.setWhileHeld);
    EXPECT_EQ(clock.timeScale(), c.setWhileHeld.value_or(c.before)) << "the game sees its own scale";
    // A frame runs before each release. With two holds, the second pass starts with one already
    // released, and the clock must still stand.
    for (int i = 0; i < c.holds; ++i) {
      clock.beginFrame(0.5);
      EXPECT_EQ(clock.time(), 0.0);
      EXPECT_EQ(clock.takePhysicsSteps(5), 0);
      clock.release();
    }
    clock.release();  // one too many changes nothing
    clock.beginFrame(0.5);
    // Held frames leave nothing to catch up on: just the last 0.5 s counts, times the scale now in
    // force, for instance 0.5 * 0.5 = 0.25 in the slow-down case.
    EXPECT_DOUBLE_EQ(clock.time(), 0.5 * c.after);
    EXPECT_EQ(told, c.told);
  }
}

TEST_F(EngineTest, ScheduledCallsRunByNameInDueOrder) {
  auto& a = object("A").addComponent<Recorder>();
  a.label = "a";
  auto& b = object("B").addComponent<Recorder>();
  b.label = "b";
  frames(1);
  journal.clear();
  // Scheduled out of due order. The two calls due at 0.5 run before the one at 1.0, and of those
  // two b goes first because it was scheduled first, although a's component was added earlier.
  a.schedule("Ping", 1.0f);
  b.schedule("Ping", 0.5f);
  a.schedule("Ping", 0.5f);
  frames(60);
  std::vector<std::string> pings;
  for (auto& j : journal)
    if (j.find("Ping") != std::string::npos) pings.push_back(j);
  EXPECT_EQ(pings, (std::vector<std::string>{"b.Ping@0.500000", "a.Ping@0.500000", "a.Ping@1.000000"}));
}

TEST_F(EngineTest, ScheduledCallOfUnknownMethodIsReportedAndSkipped) {
  std::vector<std::string> reports;
  Boundary::setReporter([&](const Component*, const std::string& hook, const std::string&) { reports.push_back(hook); });
  auto& a = object("A").addComponent<Recorder>();
  a.schedule("NoSuchMethod", 0);
  // The second frame shows that the failed call is not tried again: there is one report, with the
  // method name in place of the hook.
  frames(2);
  EXPECT_EQ(reports, std::vector<std::string>{"NoSuchMethod"});
}

TEST_F(EngineTest, ScheduledCallsDieWithTheirObject) {
  auto& o = object("A");
  auto& a = o.addComponent<Recorder>();
  frames(1);
  a.schedule("Ping", 0.5f);
  // Takes effect at the end of the next frame, well before the call is due at 0.5. The pending
  // count of 0 shows that the entry is removed as well as not run.
  engine->world.destroy(o);
  frames(60);
  EXPECT_EQ(indexOf("r.Ping@0.500000"), std::string::npos);
  EXPECT_EQ(engine->scheduler.pendingCalls(), 0u);
}

TEST_F(EngineTest, RoutinesWaitOnGameTimeAndStopWhenTheObjectIsDeactivated) {
  auto& o = object("A");
  auto& w = o.addComponent<Waiter>();
  frames(1);
  ASSERT_EQ(w.marks.size(), 1u);
  // Brings game time to 1.0, which ends the first wait; the second would end at 1.5.
  frames(60);
  ASSERT_EQ(w.marks.size(), 2u);
  EXPECT_NEAR(w.marks[1] - w.marks[0], 1.0, 1e-6);
  // Deactivation ends the routine for good instead of pausing it. start does not run again on
  // reactivation, so no new routine begins and the marks stay at two.
  o.setActive(false);
  frames(60);
  o.setActive(true);
  frames(60);
  EXPECT_EQ(w.marks.size(), 2u);
  EXPECT_EQ(engine->scheduler.runningRoutines(), 0u);
}

TEST_F(EngineTest, MissingReferenceEndsOnlyTheCallItHappensIn) {
  std::vector<std::string> reports;
  Boundary::setReporter([&](const Component*, const std::string& hook, const std::string&) { reports.push_back(hook); });
  auto& s = object("S").addComponent<Stepper>();
  auto& counter = object("C").addComponent<Counter>();
  // Both frames get as far as "before", so a throw in one update does not take the component off
  // the update list. Each of the two frames yields one report.
  frames(2);
  EXPECT_EQ(s.steps, (std::vector<std::string>{"before", "before"}));
  EXPECT_EQ(counter.updates, 2);  // the next component's hook still ran
  EXPECT_EQ(reports.size(), 2u);
  auto& t = object("T");
  s.target = &t;
  frames(1);
  EXPECT_EQ(s.steps.back(), "after");
  EXPECT_EQ(t.name, "touched");
}

TEST_F(EngineTest, RefToADestroyedObjectThrowsAfterTheEndOfFrame) {
  auto& t = object("T");
  Ref<GameObject> ref = &t;
  engine->world.destroy(t);
  EXPECT_TRUE(ref.valid());  // destruction waits for the end of the frame
  frames(1);
  EXPECT_FALSE(ref.valid());
  EXPECT_THROW((void)ref->name, MissingReference);
  Ref<GameObject> empty;
  EXPECT_THROW(*empty, MissingReference);
}

TEST_F(EngineTest, DestroyAfterDelayCountsGameTime) {
  auto& t = object("T");
  Ref<GameObject> ref = &t;
  frames(1);
  engine->world.destroy(t, 2.0f);
  // 119 frames are about 1.98 s; the next one reaches 2.0 and the object goes at the end of it.
  frames(119);
  EXPECT_TRUE(ref.valid());
  frames(1);
  EXPECT_FALSE(ref.valid());
}

TEST_F(EngineTest, ActivationDrivesAwakeEnableDisableAndStartOnce) {
  auto& parent = object("P");
  auto& child = object("C", &parent);
  parent.setActive(false);
  auto& r = child.addComponent<Recorder>();
  EXPECT_TRUE(journal.empty());  // asleep while the parent is inactive
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  frames(1);
  EXPECT_TRUE(journal.empty());
  parent.setActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.onEnable"}));
  frames(1);
  // Toggling the parent yields an onDisable but no second awake or start: those belong to the
  // component's life, not to each activation.
  parent.setActive(false);
  parent.setActive(true);
  frames(1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.start"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.awake"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.onDisable"), 1);
  journal.clear();
  // Disabling the component alone, with its object still active, also calls onDisable and keeps it
  // out of update.
  r.setEnabled(false);
  EXPECT_EQ(journal, std::vector<std::string>{"r.onDisable"});
  frames(1);
  EXPECT_EQ(indexOf("r.update"), std::string::npos);
}

TEST_F(EngineTest, FindByNameAndTagSeesOnlyActiveObjects) {
  auto& a = object("Car");
  a.tag = "Player";
  auto& b = object("Car");
  b.tag = "Player";
  // Both objects share name and tag, so the searches below must pass over the inactive one and
  // return the other, and give nullptr once neither is active.
  a.setActive(false);
  EXPECT_EQ(engine->world.find("Car"), &b);
  EXPECT_EQ(engine->world.findWithTag("Player"), &b);
  b.setActive(false);
  EXPECT_EQ(engine->world.find("Car"), nullptr);
  EXPECT_EQ(engine->world.findWithTag("Player"), nullptr);
  a.setActive(true);
  EXPECT_EQ(engine->world.findAllWithTag("Player"), std::vector<GameObject*>{&a});
}

TEST_F(EngineTest, CopyDuplicatesChildrenAndRegisteredFields) {
  auto& tmpl = object("Blood");
  // Must come before addComponent, which would otherwise wake the recorder. The copy is inactive
  // too, so its awake waits for setActive, by which time the label has been copied, as
  // "copied.awake" shows.
  tmpl.setActive(false);
  tmpl.addComponent<Recorder>().label = "copied";
  object("Drop", &tmpl).transform().setLocalPosition({0, 1, 0});
  auto& copy = engine->world.copy(tmpl, {3, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_EQ(copy.name, "Blood(Clone)");
  EXPECT_FALSE(copy.activeSelf());
  ASSERT_EQ(copy.children().size(), 1u);
  // The child keeps its local offset (0, 1, 0) under a copy placed at (3, 0, 0), which gives the
  // world position (3, 1, 0).
  EXPECT_FLOAT_EQ(copy.children()[0]->transform().position().x, 3);
  EXPECT_FLOAT_EQ(copy.children()[0]->transform().position().y, 1);
  EXPECT_EQ(copy.getComponent<Recorder>()->label, "copied");
  EXPECT_TRUE(journal.empty());
  copy.setActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"copied.awake", "copied.onEnable"}));
}

TEST_F(EngineTest, UnusedHooksAreDroppedFromTheFrameLists) {
  std::vector<Counter*> counters;
  for (int i = 0; i < 10; ++i) {
    // Waiter overrides no per-frame hook, so its entries between the counters must vanish without
    // upsetting the counters' order.
    object("W").addComponent<Waiter>();
    counters.push_back(&object("C").addComponent<Counter>());
  }
  frames(1);
  EXPECT_EQ(engine->world.updateList.size(), 10u);  // the counters', in the order they woke
  EXPECT_TRUE(std::equal(counters.begin(), counters.end(), engine->world.updateList.begin()));
  EXPECT_TRUE(engine->world.lateUpdateList.empty());
  // A component that lacks the hook leaves a list when that list is run, so all 20 stay in this
  // one until the first physics step, which the next frame brings.
  EXPECT_EQ(engine->world.fixedUpdateList.size(), 20u);  // no physics step yet
  frames(1, 1.0 / 50);
  EXPECT_TRUE(engine->world.fixedUpdateList.empty());
  frames(1);
  for (Counter* c : counters) EXPECT_EQ(c->updates, 3);
}

// A recorder that, once, does something to the others from inside its own update.
class Actor : public Recorder {
 public:
  std::function<void()> once;
  void update() override {
    // Recorded first, so the journal shows a.update ahead of whatever the change causes.
    Recorder::update();
    // The member is emptied before the function is called, so the change happens in one frame and
    // later updates find nothing to run.
    if (auto f = std::exchange(once, nullptr)) f();
  }
};
ZD_REGISTER_COMPONENT(Actor);

// Three components a, b, c (woken in that order; b's object under a parent P), one frame with
// one physics step each. In frame 2 (and optionally frame 3) a's update changes the others;
// the journal of each frame shows who ran, in which order, and which hooks the change caused.
TEST_F(EngineTest, ChangesMadeDuringAnUpdateTakeEffectAsTheyWouldBetweenFrames) {
  using Journal = std::vector<std::string>;
  struct Scene {
    GameObject *parent, *b;
    Recorder *rb, *rc;
    World* world;
  };
  struct Case {
    const char* name;
    bool cStartsDisabled;
    std::function<void(Scene&)> inFrame2, inFrame3;
    Journal frame2, frame3;
  };
  const Journal fixedAll{"a.fixedUpdate", "b.fixedUpdate", "c.fixedUpdate"};
  auto cat = [](std::initializer_list<Journal> parts) {
    Journal out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Journal plain = cat({fixedAll, {"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}});
  const Journal withoutB = {"a.fixedUpdate", "c.fixedUpdate", "a.update", "c.update", "a.lateUpdate", "c.lateUpdate"};
  const Case cases[] = {
      {"a component added during update wakes at once and starts next frame", false,
       [](Scene& s) { s.world->create("N").addComponent<Recorder>(); }, nullptr,
       cat({fixedAll,
            {"a.update", "r.awake", "r.onEnable", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}}),
       cat({fixedAll,
            {"r.start", "a.update", "b.update", "c.update", "r.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate",
             "r.lateUpdate"}})},
      {"an object destroyed during update runs out the frame, then is gone", false, [](Scene& s) { s.world->destroy(*s.b); },
       nullptr, cat({plain, {"b.onDisable", "b.onDestroy"}}), withoutB},
      {"a parent destroyed during update takes its child along at the end of the frame", false,
       [](Scene& s) { s.world->destroy(*s.parent); }, nullptr, cat({plain, {"b.onDisable", "b.onDestroy"}}), withoutB},
      {"a component added and destroyed in the same update never starts", false,
       [](Scene& s) {
         auto& n = s.world->create("N");
         n.addComponent<Recorder>();
         s.world->destroy(n);
       },
       nullptr,
       cat({fixedAll,
            {"a.update", "r.awake", "r.onEnable", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate",
             "r.onDisable", "r.onDestroy"}}),
       plain},
      {"a component disabled during update misses the rest of the frame", false, [](Scene& s) { s.rb->setEnabled(false); },
       nullptr, cat({fixedAll, {"a.update", "b.onDisable", "c.update", "a.lateUpdate", "c.lateUpdate"}}), withoutB},
      {"disabled and enabled again in the same update, it runs on", false,
       [](Scene& s) {
         s.rb->setEnabled(false);
         s.rb->setEnabled(true);
       },
       nullptr,
       cat({fixedAll,
            {"a.update", "b.onDisable", "b.onEnable", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}}),
       plain},
      {"a parent deactivated during update stops its child's hooks, reactivated they resume",
       false,
       [](Scene& s) { s.parent->setActive(false); },
       [](Scene& s) { s.parent->setActive(true); },
       cat({fixedAll, {"a.update", "b.onDisable", "c.update", "a.lateUpdate", "c.lateUpdate"}}),
       {"a.fixedUpdate", "c.fixedUpdate", "a.update", "b.onEnable", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate",
        "c.lateUpdate"}},
      {"a component enabled for the first time during update starts next frame",
       true,
       [](Scene& s) { s.rc->setEnabled(true); },
       nullptr,
       {"a.fixedUpdate", "b.fixedUpdate", "a.update", "c.onEnable", "b.update", "a.lateUpdate", "b.lateUpdate"},
       {"a.fixedUpdate", "b.fixedUpdate", "c.start", "a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate",
        "c.lateUpdate"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    makeEngine(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    auto& a = object("A").addComponent<Actor>();
    a.label = "a";
    Scene s{};
    s.world = &engine->world;
    s.parent = &object("P");
    s.b = &object("B", s.parent);
    s.rb = &s.b->addComponent<Recorder>();
    s.rb->label = "b";
    s.rc = &object("C").addComponent<Recorder>();
    s.rc->label = "c";
    if (k.cStartsDisabled) s.rc->setEnabled(false);
    frames(2, 1.0 / 50);
    journal.clear();
    a.once = [&] { k.inFrame2(s); };
    frames(1, 1.0 / 50);
    EXPECT_EQ(journal, k.frame2);
    journal.clear();
    if (k.inFrame3) a.once = [&] { k.inFrame3(s); };
    frames(1, 1.0 / 50);
    EXPECT_EQ(journal, k.frame3);
    journal.clear();
  }
}

// Components live in their class's slots: a slot is reused only once nothing refers to what
// was in it, and a class asking for wide alignment gets it.
class alignas(64) WideComponent : public Component {
 public:
  float lanes[16] = {};
};

TEST_F(EngineTest, ComponentSlotsAreReusedOnlyWhenNothingHoldsTheirComponent) {
  auto& first = object("Held").addComponent<Counter>();
  std::weak_ptr<Object> held = first.weak_from_this();
  // Kept as a bare address for comparison, since first refers to a dead component after
  // destroyNow.
  const void* heldAt = &first;
  engine->world.destroyNow(first.gameObject());
  EXPECT_TRUE(held.expired());  // gone, but our weak reference still keeps its slot
  std::vector<Counter*> made;
  for (int i = 0; i < 600; ++i) made.push_back(&object("C").addComponent<Counter>());
  for (Counter* c : made) EXPECT_NE(static_cast<const void*>(c), heldAt);
  frames(1);
  for (Counter* c : made) EXPECT_EQ(c->updates, 1);

  for (int i = 0; i < 8; ++i) {
    auto& w = object("W").addComponent<WideComponent>();
    // Checked for eight in a row, so the alignment has to hold from slot to slot and not just for
    // the first.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&w) % 64, 0u);
    w.lanes[15] = float(i);
  }
}

TEST(Random, SameSeedSameDraws) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(Random::range(2, 6));
    return v;
  };
  Random::seed(7);
  auto a = draw();
  Random::seed(7);
  EXPECT_EQ(a, draw());
  for (int x : a) {
    // The upper bound is exclusive: range(2, 6) yields 2 to 5. With equal bounds, as in range(3,
    // 3), the bound itself comes back.
    EXPECT_GE(x, 2);
    EXPECT_LE(x, 5);
  }
  EXPECT_EQ(Random::range(3, 3), 3);
}

namespace {

// Services that build the registered modules after a table given by the test, and run nothing.
class TableServices : public Services {
 public:
  explicit TableServices(const std::vector<ModuleRow>& table) { buildModules(table); }
  ~TableServices() override { dropModules(); }
  bool tracing() const override { return false; }
  void emit(const std::string&, nlohmann::ordered_json) override {}
  bool headless() const override { return true; }
  const std::filesystem::path& contentDir() const override { return content_; }

 protected:
  void queueWork(Phase, std::function<void()>) override {}

 private:
  std::filesystem::path content_ = ZDRIVE_CONTENT_DIR;
};

// The table is the one place a module's order and phases are said: an engine refuses to start
// when the table and the registered modules disagree, rather than fall back on the order of
// static initialisation. Each faulty table fails before it reaches a module that needs an Engine.
TEST(ModuleTable, AnEngineRefusesATableThatDisagreesWithTheModules) {
  using Phase = Services::Phase;
  using Table = std::vector<Services::ModuleRow>;
  const Table& real = moduleTable();
  auto without = [&](std::string_view name) {
    Table t = real;
    std::erase_if(t, [&](auto& r) { return r.name == name; });
    return t;
  };
  auto withFirst = [&](Services::ModuleRow row) {
    Table t = real;
    t.insert(t.begin(), row);
    return t;
  };
  auto withPhases = [&](std::string_view name, std::vector<Phase> phases) {
    Table t = real;
    for (auto& r : t)
      if (r.name == name) r.phases = phases;
    return t;
  };
  struct Case {
    const char* what;
    Table table;
    const char* error;
  } cases[] = {
      {"a module without a row", without("tween"), "module \"tween\" has no row in the module table"},
      {"a row without a module", withFirst({"sideCar", {}}), "the module table lists \"sideCar\", which is never registered"},
      {"a module twice", withFirst({"tween", {Phase::Animate}}), "the module table lists \"tween\" twice"},
      {"work in a phase its row does not list", withPhases("physics", {Phase::Animate}),
       "module \"physics\" adds work to PhysicsStep; its row lists Animate"},
      {"a phase listed that gets no work", withPhases("ads", {Phase::Render}),
       "module \"ads\" adds work to none; its row lists Render"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      TableServices s(c.table);
      ADD_FAILURE() << "built";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

}  // namespace

// The browser build's standard library has its own uniform_int_distribution: the game draws by
// itself, exactly as GCC's library does, so runs recorded before keep their draws.
TEST(Random, DrawsAsGccsDistributionDoes) {
  struct Case {
    int32_t min, maxExclusive;
  };
  for (Case c : {Case{0, 2}, Case{2, 6}, Case{-7, 5}, Case{0, 1000003}, Case{INT32_MIN, INT32_MAX}, Case{-1, 0}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.maxExclusive));
    std::mt19937_64 reference(11);
    std::uniform_int_distribution<int32_t> d(c.min, c.maxExclusive - 1);
    Random::seed(11);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(Random::range(c.min, c.maxExclusive), d(reference)) << "draw " << i;
  }
}
