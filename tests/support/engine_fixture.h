// Test fixture: a fresh engine driven with a fixed step and a fake real-time clock, plus scene helpers.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/platform/button.h"
#include "client/platform/engine.h"
#include "client/platform/static_state.h"
#include "client/platform/text.h"
#include "client/platform/time.h"

namespace ludo::testing {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.f / 30.f;

  EngineFixture() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // scenes with sound never wait on a real device in tests
    Time::Reset();
    Time::SetRealTimeSource([this] { return realTime_; });
    StaticState::ResetAll();
    engine_ = std::make_unique<Engine>();
  }
  ~EngineFixture() override {
    engine_.reset();
    StaticState::ResetAll();
    Time::Reset();
  }

  Engine& engine() { return *engine_; }

  // One frame of `dt` seconds of both frame and real time.
  void Frame(float dt = kStep) {
    realTime_ += dt;
    engine_->Step(dt);
  }
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  void RunFor(double seconds, float dt = kStep) {
    const double end = Time::time() + seconds - 1e-6;
    while (Time::time() < end) Frame(dt);
  }
  // Advances real time only (the frame clock is paused, e.g. while a routine waits on real time).
  void AdvanceRealTime(double seconds) { realTime_ += seconds; }

  Node* Find(const std::string& name) { return engine_->Find(name); }

  // Presses the node named `name` through real hit testing at its centre, then runs a frame.
  // Fails the test when the press would not reach that node's control (hidden, covered or disabled).
  void Click(const std::string& name) {
    Node* n = Find(name);
    ASSERT_NE(n, nullptr) << "no active node named " << name;
    Rect r = n->worldRect();
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    Component* target = engine_->input().HitTest(*engine_, centre);
    ASSERT_NE(target, nullptr) << "a press on " << name << " reaches no control";
    ASSERT_TRUE(target->node() == n || IsAncestor(target->node(), n))
        << "a press on " << name << " reaches " << target->node()->name();
    engine_->input().PointerDown(centre);
    engine_->input().PointerUp(centre);
    Frame();
  }

  void Type(const std::string& text) {
    engine_->input().TextInput(text);
    Frame();
  }

  std::string TextOf(const std::string& name) {
    Node* n = Find(name);
    if (n == nullptr) return "<missing " + name + ">";
    auto* t = n->GetComponentInChildren<Text>();
    return t ? t->text() : "<no text in " + name + ">";
  }

  bool Shown(const std::string& name) { return Find(name) != nullptr; }

 private:
  static bool IsAncestor(const Node* ancestor, const Node* n) {
    for (const Node* p = n; p; p = p->parent())
      if (p == ancestor) return true;
    return false;
  }
  double realTime_ = 0;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ludo::testing
