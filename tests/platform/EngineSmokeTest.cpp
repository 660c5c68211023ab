/*
 * Runs a parent and a child through a whole life in the headless game and compares the order of
 * their callbacks. Probes append "tag.Call" lines to one shared list, which the test clears
 * between stages so that each comparison covers one stage. The stages build on each other: scene
 * build, two single frames, a timed wait, then destruction.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Find.h"
#include "platform/headless/HeadlessGame.h"

using namespace engine;

namespace {
std::vector<std::string> events;

struct Probe : Behaviour {
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void Awake() override { events.push_back(tag + ".Awake"); }
  void OnEnable() override { events.push_back(tag + ".OnEnable"); }
  void Start() override {
    events.push_back(tag + ".Start");
    StartRoutine(Run());
  }
  void Update() override {
    // Updates are noted for frames 1 and 2, which keeps the many frames of the later wait out of
    // the list.
    if (Time::frameCount() < 3) events.push_back(tag + ".Update");
  }
  void OnDisable() override { events.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }
  Routine Run() {
    events.push_back(tag + ".r0");
    co_await NextFrame{};
    events.push_back(tag + ".r1");
    co_await WaitSeconds(0.5f);
    events.push_back(tag + ".r2");
  }
};
}  // namespace

TEST(EngineSmoke, SceneLifecycle) {
  events.clear();
  HeadlessGame game;
  game.LoadScene([] {
    auto* a = GameObject::Create("a");
    a->AddComponent<Probe>("a");
    auto* b = GameObject::Create("b", a->transform());
    b->AddComponent<Probe>("b");
  });
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  events.clear();
  game.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.r0", "b.Start", "b.r0", "a.Update", "b.Update"}));
  events.clear();
  game.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "b.Update", "a.r1", "b.r1"}));
  events.clear();
  // Long enough for the 0.5 s wait to end.
  game.StepSeconds(0.6f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.r2", "b.r2"}));
  events.clear();
  // The first probe found is a's, and b is its child, so both go, the child first.
  Destroy(FindObjectOfType<Probe>()->gameObject());
  game.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}
