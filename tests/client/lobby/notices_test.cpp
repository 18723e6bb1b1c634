// The shared notices: the sliding notice, the warning dialog, the spinner and the self-hiding message.
#include <gtest/gtest.h>

#include "client/lobby/loader.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/message_object.h"
#include "client/lobby/show_error_message.h"
#include "client/platform/log.h"
#include "client/platform/routine.h"
#include "client/scenes/overlay.h"
#include "client/scenes/ui_kit.h"
#include "support/engine_fixture.h"

namespace ludo::testing {
namespace {

// Checks the notices that other screens raise through static calls: MessageManager,
// ShowErrorMessage and Loader. The constructor loads a small scene with one button and the overlay
// over it, and the static calls then act on that overlay. Animations and timers are advanced with
// RunFor, so the expected positions and states follow from the time summed up within a test.
// MessageObject stands apart from the overlay and is tested on a node of its own.
class NoticesTest : public EngineFixture {
 protected:
  NoticesTest() {
    Engine::RegisterScene("NoticesTest", [](Node& root) {
      ui::Background(root);
      ui::RoundButton(&root, "Behind", 200, 600, 320, 90, "Behind");
      // Added after the button so that it comes later among the root's children; the modality test
      // needs the dialog and spinner to cover that button.
      BuildOverlay(root);
    });
    engine().LoadSceneNow("NoticesTest");
    Frame();
  }
  // Hidden notices are included, since they stay in the layer after their time is up. The tests
  // rely on child order being the order of showing.
  std::vector<Node*> Notices() {
    std::vector<Node*> out;
    Node* layer = Find("NoticeLayer");
    for (std::size_t i = 0; i < layer->childCount(); ++i) out.push_back(layer->child(i));
    return out;
  }
  // Reads each piece's own flag, so the answer does not depend on whether the spinner around it is
  // visible.
  std::vector<bool> PiecesShown() {
    std::vector<bool> out;
    for (Node* piece : Loader::instance()->items) out.push_back(piece->activeSelf());
    return out;
  }
};

TEST_F(NoticesTest, NoticeSlidesInAndHidesAfterThreeSeconds) {
  MessageManager::Show("Saved");
  auto notices = Notices();
  ASSERT_EQ(notices.size(), 1u);
  Node* notice = notices[0];
  EXPECT_TRUE(notice->activeInHierarchy());
  EXPECT_EQ(notice->child(0)->GetComponent<Text>()->text(), "Saved");
  EXPECT_EQ(notice->localPosition().y, 0);
  // At 0.75 s the slide is under way, so the height lies strictly between its ends. By 1.55 s it
  // rests at exactly 110.
  RunFor(0.75);
  EXPECT_GT(notice->localPosition().y, 0);
  EXPECT_LT(notice->localPosition().y, 110);
  RunFor(0.8);
  EXPECT_EQ(notice->localPosition(), (Vec3{0, 110, 0}));
  // The steps add up to 2.95 s here and to 3.05 s after the next one, which brackets the
  // three-second limit.
  RunFor(1.4);
  EXPECT_TRUE(notice->activeSelf()) << "still shown just before 3 s";
  RunFor(0.1);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_FALSE(notice->destroyed()) << "a notice is hidden, not destroyed";
}

TEST_F(NoticesTest, EachNoticeHasItsOwnSlideAndTimer) {
  MessageManager::Show("first");
  RunFor(0.5);
  MessageManager::Show("second");
  auto notices = Notices();
  ASSERT_EQ(notices.size(), 2u);
  // The first notice is now 1.0 s old and the second 0.5 s, so with separate slides the first must
  // be higher.
  RunFor(0.5);
  EXPECT_GT(notices[0]->localPosition().y, notices[1]->localPosition().y) << "the first slid for longer";
  EXPECT_GT(notices[1]->localPosition().y, 0);
  RunFor(2.1);  // 3.1 s after the first, 2.6 s after the second
  EXPECT_FALSE(notices[0]->activeSelf());
  EXPECT_TRUE(notices[1]->activeSelf());
  EXPECT_EQ(notices[1]->localPosition().y, 110);
  // Brings the second notice to 3.1 s of its own time.
  RunFor(0.5);
  EXPECT_FALSE(notices[1]->activeSelf());
}

TEST_F(NoticesTest, WarningDialogShowsItsTextsAndClosesWithItsControl) {
  ShowErrorMessage::Show("Warning", "Enter Username");
  EXPECT_TRUE(Shown("WarningDialog"));
  EXPECT_EQ(TextOf("WarningHeader"), "Warning");
  EXPECT_EQ(TextOf("WarningMessage"), "Enter Username");
  ShowErrorMessage::Show("Warning", "Enter Password");
  EXPECT_EQ(TextOf("WarningMessage"), "Enter Password") << "a second warning replaces the text";
  Click("WarningClose");
  EXPECT_FALSE(Shown("WarningDialog"));
}

// While the dialog or the spinner is up, presses meant for the screen behind do not reach it.
TEST_F(NoticesTest, DialogAndSpinnerAreModal) {
  Node* behind = Find("Behind");
  const Component* button = behind->GetComponent<Button>();
  Rect r = behind->worldRect();
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  // Asks the hit test what a press at the button's centre would reach, without pressing. It is
  // evaluated anew at each call, so it follows the overlay's changes.
  auto pressed = [&] { return engine().input().HitTest(engine(), centre); };
  EXPECT_EQ(pressed(), button);
  ShowErrorMessage::Show("Warning", "x");
  EXPECT_NE(pressed(), button);
  Click("WarningClose");
  Loader::Show();
  EXPECT_NE(pressed(), button);
  Loader::Hide();
  EXPECT_EQ(pressed(), button);
}

TEST_F(NoticesTest, SpinnerShowsItsPiecesOneAfterAnotherAndStartsOver) {
  Loader::Show();
  EXPECT_TRUE(Shown("Spinner"));
  const std::size_t n = Loader::instance()->items.size();
  ASSERT_EQ(n, 8u);
  // The first piece shows at once and one more follows every 0.2 s. With shown at 3, 0.4 s have
  // passed and pieces 0 to 2 are on while 3 to 7 are off.
  for (std::size_t shown = 1; shown <= n; ++shown) {
    auto pieces = PiecesShown();
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(pieces[i], i < shown) << "after " << shown << " steps, piece " << i;
    RunFor(0.2);
  }
  // Eight steps of 0.2 s have run, so the eighth has wrapped the animation round to its start.
  auto again = PiecesShown();
  EXPECT_TRUE(again[0]);
  EXPECT_FALSE(again[1]) << "after the last piece all are hidden and the first shows again";
}

TEST_F(NoticesTest, SecondShowKeepsOneSpinnerAndHideStopsIt) {
  Loader::Show();
  // After 0.5 s pieces 0 to 2 are on, so finding piece 1 off after the second Show proves a
  // restart.
  RunFor(0.5);
  Loader::Show();
  EXPECT_EQ(Routines::CountOf(Loader::instance()), 1u) << "one animation";
  auto pieces = PiecesShown();
  EXPECT_TRUE(pieces[0]);
  EXPECT_FALSE(pieces[1]) << "the animation restarts from the first piece";
  Loader::Hide();
  EXPECT_FALSE(Shown("Spinner"));
  EXPECT_EQ(Routines::CountOf(Loader::instance()), 0u);
  // Hiding a spinner that is already hidden must change nothing.
  Loader::Hide();
  EXPECT_FALSE(Shown("Spinner"));
}

TEST_F(NoticesTest, TheOverlayShownLastServesTheCalls) {
  Node* second = BuildOverlay(engine().sceneRoot());
  ShowErrorMessage::Show("Warning", "to the second");
  // Both overlays use the same node names, so the lookup starts from the second one instead of
  // searching the whole scene.
  EXPECT_EQ(second->FindChild("WarningMessage")->GetComponent<Text>()->text(), "to the second");
  EXPECT_TRUE(second->FindChild("WarningDialog")->activeSelf());
}

TEST_F(NoticesTest, WithoutAnOverlayTheTextsGoToTheLog) {
  LogCapture log;
  Find("Overlay")->Destroy();
  // Lets the destruction take effect before the calls below look for an overlay.
  Frame();
  MessageManager::Show("lost notice");
  ShowErrorMessage::Show("Warning", "lost warning");
  // Loader has no text to log; here it only has to get through the call without an overlay.
  Loader::Show();
  EXPECT_TRUE(log.Contains("lost notice"));
  EXPECT_TRUE(log.Contains("lost warning"));
}

TEST_F(NoticesTest, MessageObjectHidesItselfAfterOneSecondOfEachShowing) {
  Node* message = engine().CreateNode("Message");
  message->AddComponent<MessageObject>();
  RunFor(0.9);
  EXPECT_TRUE(message->activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(message->activeSelf());
  message->SetActive(true);
  RunFor(0.5);
  EXPECT_TRUE(message->activeSelf()) << "a new showing waits a whole second again";
  // Adds up to 1.1 s since the second showing, just past its second.
  RunFor(0.6);
  EXPECT_FALSE(message->activeSelf());
}

}  // namespace
}  // namespace ludo::testing
