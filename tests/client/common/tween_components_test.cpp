// CurveTween and ColorTween2: runs on frame time, following reference objects, loops, hiding, gradients.
#include <gtest/gtest.h>

#include "client/common/color_tween2.h"
#include "client/common/curve_tween.h"
#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "client/platform/text.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Runs tweens frame by frame on a hidden node. A test sets the tween's fields while the node is
// inactive, then calls SetActive(true), which starts the run; the handlers count into starts and
// ends. One frame is 1/30 s, so 15 frames take a one-second tween halfway.
class TweenComponentsTest : public testing::EngineFixture {
 protected:
  TweenComponentsTest() {
    holder = engine().CreateNode("Holder");
    holder->SetActive(false);
  }
  // A CurveTween on the inactive holder moving locally from (0, 0, 0) to (30, 0, 0) over `duration` seconds.
  CurveTween* Curve(float duration = 1) {
    auto* tween = holder->AddComponent<CurveTween>();
    // Only the end is set here, so a run begins at the default start point, x = 0.
    tween->endPoint.valAbsolute = {30, 0, 0};
    tween->duration = duration;
    tween->onStart.Subscribe([this] { ++starts; });
    tween->onEnd.Subscribe([this] { ++ends; });
    return tween;
  }
  Node* holder = nullptr;
  int starts = 0, ends = 0;
};

TEST_F(TweenComponentsTest, CurveTweenStartsWhenShownAndEndsExactlyOnTheEndPoint) {
  Curve();
  holder->SetActive(true);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(holder->localPosition().x, 0);
  Frames(15);
  EXPECT_NEAR(holder->localPosition().x, 15, 1e-3);
  Frames(20);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(holder->localPosition().x, 30, 1e-3);
  Frames(20);
  EXPECT_EQ(starts, 1) << "no loop";
}

TEST_F(TweenComponentsTest, CurveTweenFollowsAMovingReferenceObject) {
  Node* marker = engine().CreateNode("Marker");
  marker->localPosition({100, 50, 0});
  auto* tween = Curve();
  // The marker's position takes the place of the {30, 0, 0} set by Curve: halfway to (100, 50, 0)
  // is (50, 25, 0).
  tween->endPoint.valReference = marker;
  holder->SetActive(true);
  Frames(15);
  EXPECT_NEAR(holder->localPosition().x, 50, 1e-2);
  EXPECT_NEAR(holder->localPosition().y, 25, 1e-2);
  marker->localPosition({200, 50, 0});
  Frame();
  // This is the 16th frame, so progress is 16/30 and x is about 106.7. An end point remembered
  // from the start would give about 53.3.
  EXPECT_NEAR(holder->localPosition().x, 200 * 16.f / 30, 1e-2) << "the moved reference is read again";
  Frames(20);
  EXPECT_EQ(holder->localPosition(), (Vec3{200, 50, 0}));
  EXPECT_EQ(tween->x, 200);
}

TEST_F(TweenComponentsTest, CurveTweenWaitsItsInitialDelayOnTheStartValues) {
  auto* tween = Curve();
  tween->startPoint.valAbsolute = {-10, 0, 0};
  // 0.5 s is 15 frames: after 14 the node still waits, though already placed on the start point,
  // and by frame 34 the move is under way.
  tween->initialDleay = 0.5f;
  holder->SetActive(true);
  Frames(14);
  EXPECT_EQ(holder->localPosition().x, -10);
  Frames(20);
  EXPECT_GT(holder->localPosition().x, -10);
}

TEST_F(TweenComponentsTest, LoopingCurveTweenRestartsUntilHidden) {
  auto* tween = Curve(0.5f);
  tween->loop = true;
  holder->SetActive(true);
  // A run takes about 15 frames, so 50 frames hold about three. One end fewer than starts means a
  // run is still in progress when the node is hidden below.
  Frames(50);
  EXPECT_GE(starts, 3);
  EXPECT_EQ(ends, starts - 1);
  holder->SetActive(false);
  const int startsWhenHidden = starts;
  const float xWhenHidden = holder->localPosition().x;
  Frames(40);
  EXPECT_EQ(starts, startsWhenHidden);
  EXPECT_EQ(holder->localPosition().x, xWhenHidden);
}

TEST_F(TweenComponentsTest, EndTweenFromAnEndHandlerStopsALoopBeforeItsNextRun) {
  auto* tween = Curve(0.5f);
  tween->loop = true;
  // This is called from inside the tween's own onEnd, so the loop has to notice the stop after the
  // handlers return and before it starts over.
  tween->onEnd.Subscribe([tween] { tween->EndTween(); });
  holder->SetActive(true);
  Frames(40);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenComponentsTest, ScaleIsRelativeToTheContainerWhateverTheSpaceAndOtherTargetsCanBeSet) {
  Node* other = engine().CreateNode("Other");
  auto* tween = Curve(0.5f);
  // The tween stays on the holder, so activating the holder starts it, although only the other
  // node's scale changes.
  tween->target = other;
  tween->scope = CurveTween::Scope::Scale;
  tween->space = CurveTween::Space::Global;
  tween->startPoint.valAbsolute = {1, 1, 1};
  tween->endPoint.valAbsolute = {2, 3, 1};
  holder->SetActive(true);
  Frames(20);
  EXPECT_EQ(other->localScale(), (Vec3{2, 3, 1}));
  EXPECT_EQ(holder->localScale(), (Vec3{1, 1, 1}));
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparatelyAndHoldsTheEnds) {
  // Keys are a value, then its time. The colour keys are given latest first, so the result must
  // not depend on their order. At 0.25 the colour is a quarter of the way from red to blue, while
  // alpha, whose last key is at 0.5, is already halfway.
  const Gradient g({{Color{0, 0, 1, 1}, 1}, {Color{1, 0, 0, 1}, 0}}, {{0, 0}, {1, 0.5f}});
  EXPECT_EQ(g.Evaluate(-1), (Color{1, 0, 0, 0}));
  EXPECT_EQ(g.Evaluate(0.25f), (Color{0.75f, 0, 0.25f, 0.5f}));
  EXPECT_EQ(g.Evaluate(0.5f), (Color{0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(g.Evaluate(2), (Color{0, 0, 1, 1}));
  EXPECT_EQ(Gradient().Evaluate(0.3f), (Color{1, 1, 1, 1}));
}

class ColorTween2Test : public TweenComponentsTest {
 protected:
  // Transparent white to opaque black.
  ColorTween2* Fade(Color pictureColor, float duration) {
    picture = holder->AddComponent<Image>(pictureColor);
    auto* tween = holder->AddComponent<ColorTween2>();
    tween->gradient = Gradient({{Color{1, 1, 1, 1}, 0}, {Color{0, 0, 0, 1}, 1}}, {{0, 0}, {1, 1}});
    tween->duration = duration;
    tween->onEnd.Subscribe([this] { ++ends; });
    return tween;
  }
  Image* picture = nullptr;
};

TEST_F(ColorTween2Test, AlphaOnlyKeepsEachTargetsOwnColourAndEndsOpaque) {
  auto* tween = Fade(Color{1, 0, 0, 1}, 1);
  tween->alphaOnly = true;
  auto* label = engine().CreateNode("Label")->AddComponent<Text>("x", 28, Color{0, 1, 0, 1});
  tween->additionalTargets.push_back(label);
  holder->SetActive(true);
  // SetActive itself applies the first colour, before a frame has run: the picture's red with the
  // gradient's alpha of 0.
  EXPECT_EQ(picture->color(), (Color{1, 0, 0, 0}));
  Frames(16);  // each step shows the colour before adding the frame's time
  EXPECT_NEAR(picture->color().a, 0.5f, 1e-3);
  EXPECT_EQ(picture->color().r, 1);
  Frames(20);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(picture->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(label->color(), (Color{0, 1, 0, 1}));
}

TEST_F(ColorTween2Test, FullColourRunEndsOnTheGradientsLastColour) {
  auto* tween = Fade(Color{1, 0, 0, 1}, 1);
  holder->SetActive(true);
  Frames(16);
  // Without alphaOnly the gradient replaces the picture's red, so halfway from white to black is
  // mid grey.
  EXPECT_NEAR(picture->color().r, 0.5f, 1e-3);
  EXPECT_NEAR(picture->color().g, 0.5f, 1e-3);
  Frames(20);
  EXPECT_EQ(picture->color(), (Color{0, 0, 0, 1}));
  EXPECT_EQ(tween->targetGraphic(), picture);
}

TEST_F(ColorTween2Test, ZeroDurationAppliesTheEndColourAtOnceAndNeverLoops) {
  auto* tween = Fade(Color{1, 0, 0, 1}, 0);
  tween->loop = true;
  holder->SetActive(true);
  EXPECT_EQ(picture->color(), (Color{0, 0, 0, 1}));
  Frames(30);
  EXPECT_EQ(ends, 1);
}

TEST_F(ColorTween2Test, LoopingRunRepeatsAndInitialDelayHoldsTheFirstColour) {
  auto* tween = Fade(Color{1, 0, 0, 1}, 0.5f);
  tween->loop = true;
  tween->initialDleay = 0.5f;
  holder->SetActive(true);
  Frames(10);
  // The gradient begins with transparent white, so the opaque red shows that the wait leaves the
  // picture alone, unlike CurveTween, which applies its start values while waiting.
  EXPECT_EQ(picture->color(), (Color{1, 0, 0, 1})) << "nothing applied during the initial wait";
  Frames(80);
  EXPECT_GE(ends, 2);
}

}  // namespace
}  // namespace ludo
