// The terms of the login screen: opened from beside their toggle, accepted from the panel or closed unchanged.
#include "client/lobby/terms.h"

#include <gtest/gtest.h>

#include "client/platform/prefs.h"
#include "client/platform/toggle.h"
#include "entry_fixture.h"

namespace ludo::testing {
namespace {

// Works the terms panel through its buttons and follows an acceptance to both places where it
// shows, the toggle and the stored "tick" key.
class TermsTest : public EntryFixture {
 protected:
  void SetUp() override {
    // Erased before the login screen is shown, so that a tick stored by an earlier test cannot
    // affect this one.
    PreferenceStore::Default().DeleteKey("tick");
    ShowLogin();
  }
  bool Ticked() { return Find("TermsToggle")->GetComponent<Toggle>()->isOn(); }
};

TEST_F(TermsTest, TheTermsOpenAndAcceptingThemTicksTheToggle) {
  ASSERT_FALSE(Shown("TermsPanel"));
  Click("TermsButton");
  ASSERT_TRUE(Shown("TermsPanel"));
  EXPECT_EQ(TextOf("TermsText"), Terms::kText);
  Click("TermsAccept");
  EXPECT_FALSE(Shown("TermsPanel"));
  EXPECT_TRUE(Ticked());
  EXPECT_TRUE(PreferenceStore::Default().HasKey("tick"));
}

TEST_F(TermsTest, ClosingTheTermsChangesNeitherWay) {
  // Unticked goes first, while the key is still absent from SetUp; ticking the toggle in the
  // second round stores it.
  for (const bool accepted : {false, true}) {
    SCOPED_TRACE(accepted);
    Find("TermsToggle")->GetComponent<Toggle>()->isOn(accepted);
    Click("TermsButton");
    Click("TermsClose");
    EXPECT_FALSE(Shown("TermsPanel"));
    EXPECT_EQ(Ticked(), accepted);
    EXPECT_EQ(PreferenceStore::Default().HasKey("tick"), accepted);
  }
}

}  // namespace
}  // namespace ludo::testing
