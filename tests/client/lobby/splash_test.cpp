// The splash scene waits 3 seconds and then loads "Login"; it is the app's first scene.
#include <gtest/gtest.h>

#include "client/platform/image.h"
#include "client/scenes/all_scenes.h"
#include "support/engine_fixture.h"

namespace ludo::testing {
namespace {

class SplashTest : public EngineFixture {};

TEST_F(SplashTest, LoadsLoginAfterThreeSeconds) {
  RegisterAllScenes();
  EXPECT_STREQ(kFirstScene, "Splash");
  engine().LoadSceneNow(kFirstScene);
  RunFor(1.5);
  EXPECT_NEAR(Find("ProgressFill")->GetComponent<Image>()->fillAmount(), 0.5f, 0.05f);
  RunFor(1.4);
  EXPECT_EQ(engine().activeScene(), "Splash");
  RunFor(0.2);
  EXPECT_EQ(engine().activeScene(), "Login");
  EXPECT_TRUE(Shown("LoginScreen"));
}

}  // namespace
}  // namespace ludo::testing
