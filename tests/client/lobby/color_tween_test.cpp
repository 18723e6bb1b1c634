// ColorTween on the frame loop: blends between key colours, ends on the last one, alpha only, delays and loops.
#include "client/lobby/color_tween.h"

#include <gtest/gtest.h>

#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "support/engine_fixture.h"

namespace ludo::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Keeps the node hidden until Start, so a test can set the tween's fields first; activating the
// node begins the run. The image's own colour differs from every key, which shows whether the
// tween has touched it.
class ColorTweenTest : public EngineFixture {
 protected:
  ColorTweenTest() {
    Frame();  // a first frame, so frame time runs as in a scene
    node_ = engine().CreateNode("Tweened");
    node_->SetActive(false);
    image_ = node_->AddComponent<Image>(Color{0.2f, 0.3f, 0.4f, 1});
    tween_ = node_->AddComponent<ColorTween>();
    tween_->onEnd.Subscribe([this] { ++ends_; });
  }
  void Start() { node_->SetActive(true); }
  // The wide default tolerance allows for the shown colour being a frame or so away from the exact
  // time.
  static void ExpectNear(Color actual, Color expected, float tolerance = 0.08f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
  }

  Node* node_;
  Image* image_;
  ColorTween* tween_;
  int ends_ = 0;
};

TEST_F(ColorTweenTest, BlendsEachKeyIntoTheNextOverEqualPartsAndEndsOnTheLast) {
  tween_->keyColors = {kRed, kGreen, kBlue};
  tween_->duration = 2;
  Start();
  // Three keys make two parts of one second each, so 0.5 s is halfway from red to green and 1.5 s
  // halfway from green to blue.
  RunFor(0.5);
  ExpectNear(image_->color(), Color{0.5f, 0.5f, 0, 1});
  RunFor(1);
  ExpectNear(image_->color(), Color{0, 0.5f, 0.5f, 1});
  EXPECT_EQ(ends_, 0);
  RunFor(0.6);
  EXPECT_EQ(image_->color(), kBlue);
  EXPECT_EQ(ends_, 1);
  RunFor(1);
  EXPECT_EQ(ends_, 1) << "without loop one run is all";
}

TEST_F(ColorTweenTest, OneKeyColourGoesStraightToTheEnd) {
  tween_->keyColors = {kGreen};
  Start();
  EXPECT_EQ(image_->color(), kGreen);
  EXPECT_EQ(ends_, 1);
}

TEST_F(ColorTweenTest, OneKeyColourLoopEndsOncePerFrameInsteadOfSpinning) {
  tween_->keyColors = {kGreen};
  tween_->loop = true;
  Start();
  Frames(5);
  // One end comes from Start itself and one from each of the five frames. Without a frame between
  // runs, Start would never return.
  EXPECT_EQ(ends_, 6);
}

TEST_F(ColorTweenTest, AlphaOnlyKeepsEveryGraphicsOwnColour) {
  Node* other = node_->AddChild("Other");
  auto* second = other->AddComponent<Image>(Color{0.9f, 0.8f, 0.1f, 1});
  tween_->additionalTargets.emplace_back(second);
  tween_->keyColors = {Color{1, 1, 1, 0}, Color{1, 1, 1, 1}};
  tween_->alphaOnly = true;
  Start();
  // Duration is left at its default, and alpha 0.5 after half a second fits a run of one second.
  RunFor(0.5);
  ExpectNear(image_->color(), Color{0.2f, 0.3f, 0.4f, 0.5f});
  ExpectNear(second->color(), Color{0.9f, 0.8f, 0.1f, 0.5f});
  RunFor(0.6);
  ExpectNear(image_->color(), Color{0.2f, 0.3f, 0.4f, 1}, 1e-6f);
  ExpectNear(second->color(), Color{0.9f, 0.8f, 0.1f, 1}, 1e-6f);
}

TEST_F(ColorTweenTest, LoopWaitsTheDelayBeforeEveryRun) {
  tween_->keyColors = {kRed, kBlue};
  tween_->initialDleay = 0.5f;
  tween_->duration = 0.5f;
  tween_->loop = true;
  Start();
  // The runs last from 0.5 to 1.0 s and from 1.5 to 2.0 s. The checks fall at 0.4, 1.1, 1.4 and
  // 2.2 s: first wait, one end, second wait, two ends.
  RunFor(0.4);
  EXPECT_EQ(image_->color(), (Color{0.2f, 0.3f, 0.4f, 1})) << "nothing during the first delay";
  RunFor(0.7);
  EXPECT_EQ(ends_, 1);
  RunFor(0.3);
  EXPECT_EQ(image_->color(), kBlue) << "the next delay holds the end colour";
  RunFor(0.8);
  EXPECT_EQ(ends_, 2);
}

TEST_F(ColorTweenTest, EndTweenAndHidingStopTheRun) {
  tween_->keyColors = {kRed, kBlue};
  tween_->duration = 1;
  Start();
  RunFor(0.3);
  tween_->EndTween();
  const Color stopped = image_->color();
  RunFor(1);
  EXPECT_EQ(image_->color(), stopped);
  // A run that is stopped does not count as ended, whether by EndTween or by hiding the node.
  EXPECT_EQ(ends_, 0);

  tween_->StartTween();
  RunFor(0.3);
  node_->SetActive(false);
  const Color hidden = image_->color();
  RunFor(1);
  EXPECT_EQ(image_->color(), hidden);
  EXPECT_EQ(ends_, 0);
}

}  // namespace
}  // namespace ludo::testing
