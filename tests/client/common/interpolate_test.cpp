// Interpolate tweens: default-curve values, halfway and end values, overshoot, real time, stopping, scenes.
#include "client/common/interpolate.h"

#include <gtest/gtest.h>

#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "client/platform/time.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Checks the tweens that move, scale, turn or colour a target over a few frames. Constructing one
// applies the first value and starts it; after that each frame takes the share of real time
// passed, puts it through a curve and writes the result until the end value is set. Frames last
// 1/30 s, so a 0.2 s tween is halfway after three and over after seven. The parent sits away from
// the origin so that local and world positions differ.
class InterpolateTest : public testing::EngineFixture {
 protected:
  InterpolateTest() {
    Engine::RegisterScene("TweenA", [](Node&) {});
    Engine::RegisterScene("TweenB", [](Node&) {});
    engine().LoadSceneNow("TweenA");
    parent = engine().CreateNode("Parent");
    parent->localPosition({100, 200, 0});
    token = parent->AddChild("Token");
  }
  Node* parent = nullptr;
  Node* token = nullptr;
};

// Rises to 1.2 at p = 0.5 and settles on 1 at p = 1.
AnimationCurve Overshoot() { return AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}}); }

TEST(DefaultCurveTest, IsTheSmoothStepInsideAndFlatOutside) {
  struct Case {
    float p, factor;
  };
  // The inner values follow 3p² - 2p³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Outside 0 to 1
  // the factor stays at the nearer end.
  for (Case c : {Case{-0.5f, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}, {1.7f, 1}})
    EXPECT_NEAR(Interpolate::DefaultCurve().Evaluate(c.p), c.factor, 1e-6) << "p = " << c.p;
}

TEST(AnimationCurveTest, LinearCurveAndCustomKeysInAnyOrder) {
  const AnimationCurve line = AnimationCurve::Linear();
  EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6);
  // The keys are given last to first, and the curve must read as if they were sorted by time.
  const AnimationCurve shuffled({{1, 1, 0, 0}, {0.5f, 1.2f, 0, 0}, {0, 0, 0, 0}});
  EXPECT_NEAR(shuffled.Evaluate(0.5f), 1.2f, 1e-6);
  EXPECT_GT(shuffled.Evaluate(0.75f), 1.0f) << "between 1.2 and 1 the curve stays above 1";
  // A curve without keys gives 0, not p.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
}

TEST_F(InterpolateTest, PositionIsHalfwayAtHalfTimeAndExactlyAtTheEndAfterwards) {
  // A place that is neither start nor end, so the check after the constructor proves that the
  // start was written.
  token->localPosition({99, 99, 0});
  Interpolate::Position tween(token, {0, 0, 0}, {10, 0, 0}, 0.2f, true);
  EXPECT_EQ(token->localPosition(), (Vec3{0, 0, 0})) << "the first value is applied in the constructor";
  EXPECT_TRUE(tween.isRunning());
  Frames(3);  // 0.1 s of real time
  EXPECT_NEAR(token->localPosition().x, 5, 1e-3);
  Frames(4);
  EXPECT_FALSE(tween.isRunning());
  // Compared exactly: the end value has to be set as given, without a rounding error from
  // blending.
  EXPECT_EQ(token->localPosition(), (Vec3{10, 0, 0}));
}

TEST_F(InterpolateTest, WorldPositionIsOnTheCanvasAndLocalIsInsideTheContainer) {
  Interpolate::Position world(token, {0, 0, 0}, {10, 0, 0}, 0.1f, false);
  Frames(5);
  EXPECT_EQ(token->position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(token->localPosition(), (Vec3{10, 0, 0} - parent->position()));
  // With the parent at the origin both kinds of position would agree, and the checks above would
  // prove nothing.
  EXPECT_NE(parent->position(), (Vec3{0, 0, 0}));
}

TEST_F(InterpolateTest, OvershootingCurveMovesScalePastTheEndButClampsPosition) {
  Node* other = parent->AddChild("Other");
  Interpolate::Scale scale(token, {1, 1, 1}, {2, 2, 2}, 0.2f, Overshoot());
  Interpolate::Position position(other, {0, 0, 0}, {10, 0, 0}, 0.2f, true, Overshoot());
  Frames(3);
  // Halfway the curve gives 1.2. Scale follows it to 1 + 1.2 * 1 = 2.2, while position would reach
  // 12 and is held at its end, 10. A bounce past the end therefore works for scale only.
  EXPECT_NEAR(token->localScale().x, 2.2f, 1e-3);
  EXPECT_NEAR(other->localPosition().x, 10, 1e-4);
  Frames(4);
  EXPECT_EQ(token->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(other->localPosition(), (Vec3{10, 0, 0}));
}

TEST_F(InterpolateTest, RunsOnRealTimeWhileTheFrameClockIsPaused) {
  Interpolate::Position tween(token, {0, 0, 0}, {10, 0, 0}, 0.2f, true);
  Time::timeScale(0);
  Frames(8);
  EXPECT_FALSE(tween.isRunning());
  EXPECT_EQ(token->localPosition().x, 10);
}

TEST_F(InterpolateTest, StopHaltsWhereItIsWithoutTheEndValue) {
  Interpolate::Position tween(token, {0, 0, 0}, {10, 0, 0}, 0.2f, true);
  Frames(3);
  tween.Stop();
  EXPECT_FALSE(tween.isRunning());
  const float stoppedAt = token->localPosition().x;
  Frames(10);
  // Ten more frames would have finished the tween, so an unchanged value shows that nothing writes
  // to the target after Stop.
  EXPECT_EQ(token->localPosition().x, stoppedAt);
  EXPECT_LT(stoppedAt, 10);
}

// No frame is needed: the end is in place when the constructor returns, and the handle already
// reports that it is not running.
TEST_F(InterpolateTest, ZeroDurationAppliesTheEndAtOnce) {
  Interpolate::Position tween(token, {0, 0, 0}, {10, 4, 0}, 0, true);
  EXPECT_FALSE(tween.isRunning());
  EXPECT_EQ(token->localPosition(), (Vec3{10, 4, 0}));
}

TEST_F(InterpolateTest, EulersGoStraightFromStartToEndEvenTheLongWayRound) {
  Interpolate::Eulers turn(token, {0, 0, 350}, {0, 0, 10}, 0.2f, true);
  Frames(3);
  // Angles are blended as plain numbers: halfway between 350 and 10 is 180. The short way round
  // would pass through 0, so a caller who wants that has to give 350 and 370.
  EXPECT_NEAR(token->localEulerAngles().z, 180, 0.05f);
  Frames(4);
  EXPECT_EQ(token->localEulerAngles().z, 10);
}

TEST_F(InterpolateTest, GraphicColourBlendsEveryChannel) {
  auto* image = token->AddComponent<Image>(Color{1, 1, 1, 1});
  // The start colour replaces the image's white at once, and alpha is blended along with the other
  // channels.
  Interpolate::UIGraphicColor fade(image, {1, 0, 0, 1}, {0, 0, 1, 0}, 0.2f);
  EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
  Frames(3);
  EXPECT_NEAR(image->color().r, 0.5f, 1e-3);
  EXPECT_NEAR(image->color().b, 0.5f, 1e-3);
  EXPECT_NEAR(image->color().a, 0.5f, 1e-3);
  Frames(4);
  EXPECT_EQ(image->color(), (Color{0, 0, 1, 0}));
}

TEST_F(InterpolateTest, DroppedHandleRunsToTheEndAndASceneChangeDropsTheTweenWhereItIs) {
  // The temporary is destroyed at the end of this statement, yet the tween runs on: the handle is
  // needed only to stop or query it.
  Interpolate::Position(token, {0, 0, 0}, {10, 0, 0}, 0.2f, true);
  Frames(8);
  EXPECT_EQ(token->localPosition().x, 10);

  Node* kept = engine().CreateNode("Kept");
  // The target must outlive the scene; otherwise the test could not tell a dropped tween from a
  // destroyed node.
  engine().DontDestroyOnLoad(kept);
  Interpolate::Position moving(kept, {0, 0, 0}, {10, 0, 0}, 0.2f, true);
  Frames(2);
  engine().LoadScene("TweenB");
  Frames(10);
  EXPECT_FALSE(moving.isRunning());
  EXPECT_LT(kept->localPosition().x, 10);
}

// The tween must notice that its target is gone and end by itself, well before its 0.2 s are over.
TEST_F(InterpolateTest, DestroyedTargetEndsTheTween) {
  Interpolate::Position tween(token, {0, 0, 0}, {10, 0, 0}, 0.2f, true);
  token->Destroy();
  Frames(2);
  EXPECT_FALSE(tween.isRunning());
}

}  // namespace
}  // namespace ludo
