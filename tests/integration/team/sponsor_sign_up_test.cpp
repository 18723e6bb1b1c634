// Sponsors at sign-up against the real server: a named sponsor is stored, an unknown or unconfirmed one is
// refused with a clear message, and the default sponsor takes a member who names none.
#include <gtest/gtest.h>

#include "tests/integration/team/team_fixture.h"

namespace ludo::testing {
namespace {

constexpr const char* kNoSponsor = "The sponsor is not a member. Check the sponsor's user name, or leave it empty.";

class SponsorSignUpTest : public TeamTest {
 protected:
  SponsorSignUpTest() : TeamTest({"--default-sponsor", "house_lead"}) {}
  std::string Refusal(const std::string& name, const std::string& sponsor) {
    auto answer = ConnectedGuest(server_.port())->Call("SignUp", SignUpParams(name, name + "-password", sponsor));
    if (!answer) return "(no answer)";
    return answer->params.GetBool("status") ? "" : answer->params.GetUtfString("message");
  }
};

TEST_F(SponsorSignUpTest, ANamedSponsorIsStoredAndOnlyAConfirmedMemberCanBeOne) {
  Sponsored("lead", "");
  Sponsored("follower", "LEAD");  // letter case ignored, as user names are
  EXPECT_EQ(SponsorOf("follower"), MemberId("lead"));
  EXPECT_EQ(SponsorOf("lead"), 0) << "the default sponsor does not exist yet: none";

  const struct {
    const char* sponsor;
    const char* why;
  } refused[] = {{"nobody", "no such member"},
                 {"x", "no name a member can have"},
                 {"pending", "signed up, not confirmed"},
                 {"lead'; --", "not a user name"}};
  ASSERT_EQ(Refusal("pending", ""), "");  // an account waiting for its one-time password
  for (const auto& c : refused) {
    EXPECT_EQ(Refusal("newcomer", c.sponsor), kNoSponsor) << c.why;
    EXPECT_EQ(db_.Number("SELECT count(*) FROM members WHERE username = 'newcomer'"), 0) << c.why;
  }
}

TEST_F(SponsorSignUpTest, TheDefaultSponsorTakesAMemberWhoNamesNone) {
  Sponsored("house_lead", "");
  Sponsored("walk_in", "");
  Sponsored("referred", "walk_in");
  EXPECT_EQ(SponsorOf("walk_in"), MemberId("house_lead"));
  EXPECT_EQ(SponsorOf("referred"), MemberId("walk_in")) << "a named sponsor wins over the default";
  EXPECT_EQ(SponsorOf("house_lead"), 0) << "no member is its own sponsor";
}

}  // namespace
}  // namespace ludo::testing
