// The online tokens on the real "Tournament" scene: the own move, replayed moves, forged announcements, captures.
#include "match_scene_fixture.h"
#include "rules/board.h"

namespace ludo::testing {
namespace {

namespace var = protocol::match::var;

// Plays the server for the tokens of a match. With OpenMatch's default colour the local member
// sits on red, seat 0, and the second name given to Info on blue, seat 1, so red(t) and blue(t)
// are the tokens of "me" and "ann". A test places tokens through Info, starts a move by a click or
// by another member's variables, lets the walk finish, and then compares the places with what the
// client wrote.
class OnlineTokensTest : public MatchSceneTest {
 protected:
  static constexpr std::int32_t kOwnId = 7;  // the peer's id of the local member
  static constexpr int kRedLanding = 20;     // a red path index on an unsafe track square

  // The blue path index of the same square as red's kRedLanding.
  static int BlueIndexOfRedLanding() {
    // Each colour counts squares from its own start, so one square has a different index for each.
    // The search compares the squares themselves and gives -1 if blue never passes there.
    for (int b = rules::kStartIndex; b < rules::kHomeIndex; ++b)
      if (rules::Place(rules::Color::kBlue, b) == rules::Place(rules::Color::kRed, kRedLanding)) return b;
    return -1;
  }
  // Builds the token text of one seat: {{0, 10}} gives [{"tokenId":0,"tokenPlace":10}], and no
  // tokens give []. The comma is added once the text is longer than its opening bracket.
  static std::string Places(std::initializer_list<std::pair<int, int>> tokens) {
    std::string json = "[";
    for (const auto& [id, place] : tokens)
      json += (json.size() > 1 ? "," : "") + std::string(R"({"tokenId":)") + std::to_string(id) + R"(,"tokenPlace":)" +
              std::to_string(place) + "}";
    return json + "]";
  }
  // The local member (red) rolls `steps` for token 0, the server offers it and writes the step count.
  void OwnRollOffersToken0(int steps) {
    Turn("me");
    Dice("me", steps, {0});
    Vars(kOwnId, {Int(var::kSteps[0], steps)});
    // Time has to run before the offer is checked: canPlay is asserted 1.1 seconds after the roll
    // and not straight away.
    RunFor(1.1);
    ASSERT_TRUE(seat(0).tokens[0]->canPlay);
    // Waits for what the roll made the client send and throws it away, so that a test sees only
    // the results of its click.
    Writes();
    peer.ClearReceived();
  }
  // Must outlast the longest walk here, five squares, and the reports at its end. If tokens are
  // made slower this number has to grow, or the tests will look too early.
  void WalkToTheEnd() { RunFor(1.5); }
  Tokens& red(int t) { return *seat(0).tokens[t]; }
  Tokens& blue(int t) { return *seat(1).tokens[t]; }
};

TEST_F(OnlineTokensTest, TheOwnMoveAnnouncesWalksReportsAndEndsTheTurn) {
  OpenMatch();
  Info({"me", "ann"}, {Places({{0, 10}})});
  OwnRollOffersToken0(4);
  Click("RedToken0");
  WalkToTheEnd();
  EXPECT_EQ(red(0).currentIndex, 14);
  // The order matters: Token and user announce the move, count, userToken and TokenValue report
  // the place reached, 10 + 4 = 14, and the turn ends last.
  EXPECT_EQ(Writes(), (std::vector<std::string>{"Token=0", "user=me", "count=14", "userToken=me", "TokenValue=0",
                                                "turnOver=true", "turnOverPlayer=me"}));
}

TEST_F(OnlineTokensTest, WithoutAPositiveStepCountNothingIsAnnouncedAndTheOfferStays) {
  OpenMatch();
  Info({"me", "ann"}, {Places({{0, 10}})});
  OwnRollOffersToken0(4);
  // Takes the step count back after the token has been offered, so the click finds an offer
  // without steps. Nothing may be written, and the token must remain playable.
  Vars(kOwnId, {Int(var::kSteps[0], 0)});
  Click("RedToken0");
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(red(0).canPlay);
  EXPECT_EQ(red(0).currentIndex, 10);
}

TEST_F(OnlineTokensTest, AnOwnMoveLongerThanThePathEndsTheTurnAndAsksForTheInformation) {
  OpenMatch();
  Info({"me", "ann"}, {Places({{0, 55}})});
  OwnRollOffersToken0(5);  // two squares left
  Click("RedToken0");
  WalkToTheEnd();
  EXPECT_EQ(red(0).currentIndex, 55);
  // Requests comes before Writes because it leaves the peer's record alone, while Writes and
  // Commands clear it.
  std::vector<std::string> commands;
  for (const auto& r : Requests()) commands.push_back(r.command);
  EXPECT_EQ(commands, std::vector<std::string>{match::kGetInfo});
  // The announcement went out before the move proved too long. No count follows, as no place was
  // reached, but the turn still ends so that the match goes on.
  EXPECT_EQ(Writes(), (std::vector<std::string>{"Token=0", "user=me", "turnOver=true", "turnOverPlayer=me"}));
}

TEST_F(OnlineTokensTest, AnotherMembersMoveIsReplayedAndReportedOnTheOwnUser) {
  OpenMatch();
  Info({"me", "ann"}, {"[]", Places({{2, 3}})});
  Writes();
  // A replayed move needs all three variables: the steps under the token's own number, the token,
  // and the name of its owner. Here token 2 goes from 3 to 8.
  Vars(kAnnId, {Int(var::kSteps[2], 5), Int(var::kToken, 2), Str(var::kUser, "ann")});
  WalkToTheEnd();
  EXPECT_EQ(blue(2).currentIndex, 8);
  // The watching client reports the place on its own user, naming ann as the token's owner. It
  // repeats no announcement and ends no turn.
  EXPECT_EQ(Writes(), (std::vector<std::string>{"count=8", "userToken=ann", "TokenValue=2"}));
}

TEST_F(OnlineTokensTest, AnnouncementsThatMustNotMoveATokenMoveNothing) {
  struct Case {
    const char* what;
    std::int32_t writer;
    std::vector<protocol::UserVariable> variables;
  };
  // Each case spoils one thing in an otherwise usable announcement: the writer is not the named
  // owner, the local member is named by someone else, or the token or its steps are missing, out
  // of range or of the wrong type.
  const Case cases[] = {
      {"bob names ann's token", kBobId, {Int("2", 5), Int(var::kToken, 2), Str(var::kUser, "ann")}},
      {"ann names the local member", kAnnId, {Int("0", 5), Int(var::kToken, 0), Str(var::kUser, "me")}},
      {"user without Token", kAnnId, {Int("2", 5), Str(var::kUser, "ann")}},
      {"no step variable for the token", kAnnId, {Int(var::kToken, 3), Str(var::kUser, "ann")}},
      {"a token number out of range", kAnnId, {Int(var::kToken, 9), Str(var::kUser, "ann")}},
      {"a text where the number belongs", kAnnId, {Str("2", "5"), Int(var::kToken, 2), Str(var::kUser, "ann")}},
  };
  OpenMatch();
  // Both watched tokens start away from 0, so a token sent back to its base would show up as well
  // as one that walked.
  Info({"me", "ann", "bob"}, {Places({{0, 4}}), Places({{2, 3}}), "[]"});
  for (const Case& c : cases) {
    Vars(c.writer, c.variables);
    WalkToTheEnd();
    EXPECT_EQ(blue(2).currentIndex, 3) << c.what;
    EXPECT_EQ(red(0).currentIndex, 4) << c.what;
    EXPECT_TRUE(Writes().empty()) << c.what;
  }
}

TEST_F(OnlineTokensTest, DuringTheSecondAfterAResumeMovesAreDroppedAndTheNextInformationPlacesThem) {
  OpenMatch();
  Info({"me", "ann"}, {"[]", Places({{2, 3}})});
  engine().ApplicationPause(true);
  engine().ApplicationPause(false);
  // Arrives inside the second after the resume. The walk time that follows is longer than that
  // second, so the check also proves that the move was dropped and not merely held back.
  Vars(kAnnId, {Int("2", 5), Int(var::kToken, 2), Str(var::kUser, "ann")});
  WalkToTheEnd();
  EXPECT_EQ(blue(2).currentIndex, 3);
  Info({"me", "ann"}, {"[]", Places({{2, 8}})});
  EXPECT_EQ(blue(2).currentIndex, 8);
}

TEST_F(OnlineTokensTest, TheOwnMoveOntoOneOpponentTokenCapturesIt) {
  const int b = BlueIndexOfRedLanding();
  // The search gives -1 when it finds nothing, and a safe square would allow no capture. Both are
  // ruled out first, so a change to the board fails here and not in a puzzling way later.
  ASSERT_GT(b, 0);
  ASSERT_FALSE(rules::IsSafeIndex(rules::Color::kRed, kRedLanding));
  OpenMatch();
  // Red starts three squares short, at 17, and rolls 3 to land on 20, where ann's token 1 stands
  // under its blue index b.
  Info({"me", "ann"}, {Places({{0, kRedLanding - 3}}), Places({{1, b}})});
  OwnRollOffersToken0(3);
  Click("RedToken0");
  WalkToTheEnd();
  // Read before Writes below, which clears the peer's record.
  const auto cuts = Requests();
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].command, match::kCut);
  EXPECT_EQ(cuts[0].params.GetInt(match::key::kOtherTokenIndex), 1);
  EXPECT_EQ(cuts[0].params.GetUtfString(match::key::kOtherPlayerName), "ann");
  // The capturer's client does not end the turn: the server gives the extra roll.
  for (const std::string& w : Writes()) EXPECT_EQ(w.find("turnOver"), std::string::npos) << w;
  // A captured token goes back completely: index 0, hung under its seat's tokensParent again, and
  // no longer open.
  EXPECT_EQ(blue(1).currentIndex, 0);
  EXPECT_EQ(blue(1).node()->parent(), seat(1).tokensParent);
  EXPECT_FALSE(blue(1).isOpen);
}

TEST_F(OnlineTokensTest, TwoTokensOnTheLandingSquareOrOnlyOwnTokensCaptureNothing) {
  const int b = BlueIndexOfRedLanding();
  // In the first case two tokens of one seat share the landing square and protect each other. In
  // the second the square holds only the mover's own token 2.
  const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
      {"two tokens of one seat", {Places({{0, kRedLanding - 3}}), Places({{1, b}, {3, b}})}},
      {"an own token only", {Places({{0, kRedLanding - 3}, {2, kRedLanding}}), "[]"}},
  };
  for (const auto& [what, places] : cases) {
    OpenMatch();  // a fresh screen each time; the connection and the room stay
    Info({"me", "ann"}, {places.first, places.second});
    OwnRollOffersToken0(3);
    Click("RedToken0");
    WalkToTheEnd();
    const auto writes = Writes();
    ASSERT_GE(writes.size(), 2u) << what;
    // A capture leaves the turn open, so ending on turnOverPlayer=me shows that the move counted
    // as an ordinary one.
    EXPECT_EQ(writes.back(), "turnOverPlayer=me") << what;
    for (const auto& r : peer.ReceivedOf<protocol::ExtensionRequest>()) EXPECT_NE(r.command, match::kCut) << what;
    EXPECT_EQ(blue(1).currentIndex, places.second == "[]" ? 0 : b) << what;
  }
}

TEST_F(OnlineTokensTest, AnOwnTokenCapturedByAnotherIsReportedAtPlaceZeroWithoutACut) {
  const int b = BlueIndexOfRedLanding();
  OpenMatch();
  // Ann's token stands two squares before the one that holds the local member's token 2, and the
  // two steps written below bring it there.
  Info({"me", "ann"}, {Places({{2, kRedLanding}}), Places({{0, b - 2}})});
  Writes();
  Vars(kAnnId, {Int("0", 2), Int(var::kToken, 0), Str(var::kUser, "ann")});
  WalkToTheEnd();
  // Two reports in a fixed order: first the place ann's token reached, then the captured token at
  // 0 under the local member's name.
  EXPECT_EQ(Writes(), (std::vector<std::string>{"count=" + std::to_string(b), "userToken=ann", "TokenValue=0",
                                                "count=0", "userToken=me", "TokenValue=2"}));
  for (const auto& r : peer.ReceivedOf<protocol::ExtensionRequest>()) EXPECT_NE(r.command, match::kCut);
  EXPECT_EQ(red(2).currentIndex, 0);
}

TEST_F(OnlineTokensTest, AMoveReplayedWhileTheLastStillWalksEndsThatOneFirstAndMissesNoCapture) {
  const int b = BlueIndexOfRedLanding();
  OpenMatch();
  Info({"me", "ann"}, {Places({{2, kRedLanding}}), Places({{0, b - 2}, {1, 5}})});
  Writes();
  // A six onto the red token, then at once the same member's next move, before the board has walked the first.
  Vars(kAnnId, {Int("0", 2), Int(var::kToken, 0), Str(var::kUser, "ann")});
  // Starting this move has to finish the first one, including its capture. If the unfinished walk
  // were simply dropped, red's token 2 would stay on the square.
  Vars(kAnnId, {Int("1", 3), Int(var::kToken, 1), Str(var::kUser, "ann")});
  WalkToTheEnd();
  EXPECT_EQ(red(2).currentIndex, 0);
  EXPECT_EQ(red(2).node()->parent(), seat(0).tokensParent);
  EXPECT_EQ(blue(0).currentIndex, b);
  EXPECT_EQ(blue(1).currentIndex, 8);
  const auto writes = Writes();
  // Looks only for the report of the captured token, wherever it falls among the reports of the
  // two moves.
  EXPECT_NE(std::find(writes.begin(), writes.end(), "count=0"), writes.end());
}

TEST_F(OnlineTokensTest, CapturesFollowTheOrderOfTheMovesNotTheEndsOfTheirWalks) {
  // A square that blue reaches at path index `x` and green at `y`.
  int x = 0, y = 0;
  // Finds the same square under a blue and a green index. It must be unsafe, and so must the
  // square before it on green's path. An x of 0 means nothing found yet and also keeps the outer
  // loop going.
  for (int g = 8; g < 40 && x == 0; ++g)
    for (int bl = 2; bl < 40; ++bl)
      if (rules::Place(rules::Color::kBlue, bl) == rules::Place(rules::Color::kGreen, g) &&
          !rules::IsSafeIndex(rules::Color::kBlue, bl) && !rules::IsSafeIndex(rules::Color::kGreen, g - 1)) {
        x = bl, y = g;
        break;
      }
  ASSERT_GT(x, 0);
  OpenMatch();
  // Each token stands one step before the shared square, so a single step brings either onto it.
  Info({"me", "ann", "bob"}, {"[]", Places({{0, x - 1}}), Places({{0, y - 1}})});
  // Ann moves onto the square; bob, a move later, lands there while ann's token still walks: bob captures.
  Vars(kAnnId, {Int("0", 1), Int(var::kToken, 0), Str(var::kUser, "ann")});
  Vars(kBobId, {Int("0", 1), Int(var::kToken, 0), Str(var::kUser, "bob")});
  WalkToTheEnd();
  EXPECT_EQ(blue(0).currentIndex, 0);
  EXPECT_EQ(blue(0).node()->parent(), seat(1).tokensParent);
  EXPECT_EQ(seat(2).tokens[0]->currentIndex, y);
}

}  // namespace
}  // namespace ludo::testing
