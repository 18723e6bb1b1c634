// Extension calls: settling pending requests, the 50-second time-out on the fake clock, the order of
// delivery, the burst detector and the diagnostic lines.
#include <gtest/gtest.h>

#include "client/net/sfs.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "net_fixture.h"

namespace ludo {
namespace {

namespace pr = protocol;
using testing::NetFixture;

// What the callbacks of one pending request reported.
struct Outcome {
  // A count and not a flag, so that a callback that runs twice for one request is noticed.
  int successes = 0;
  std::vector<std::string> failures;
  // The callback keeps a pointer to this Outcome, so the object must stay in place for as long as
  // the request can still be settled.
  ExtensionSuccess success() {
    return [this](const pr::ParamObject&, const RoomPtr&) { ++successes; };
  }
  FailureCallback failure() {
    return [this](const std::string& e) { failures.push_back(e); };
  }
};

// Starts each test logged in and in two rooms. Pending requests are matched by command and room,
// so the tests need a second room to show what must not match.
class ExtensionCallsTest : public NetFixture {
 protected:
  void SetUp() override {
    LogIn();
    room = Join("table-1");
    // Joined last, which makes table-2 the current room, the one used for a request that names
    // none.
    other = Join("table-2");
  }

  // A null room gives a response at zone level, not one for the current room.
  pr::ExtensionResponse Response(const std::string& command, const RoomPtr& r, pr::ParamObject params = {}) {
    return pr::ExtensionResponse{command, r ? r->id : pr::kNoRoom, std::move(params)};
  }

  RoomPtr room, other;
};

TEST_F(ExtensionCallsTest, RequestsLeaveForTheGivenRoomOrTheCurrentOne) {
  pr::ParamObject params;
  params.PutInt("seq", 1);
  SFS::SendExtensionRequest("A", params);           // current room: the last joined
  SFS::SendExtensionRequest("B", params, nullptr);  // zone level
  SFS::SendExtensionRequest("C", params, room);
  ClientBarrier();
  auto sent = peer.ReceivedOf<pr::ExtensionRequest>();
  ASSERT_EQ(sent.size(), 3u);
  // Leaving the room out and passing nullptr are different things: A goes to the current room
  // table-2, while B goes to no room at all.
  EXPECT_EQ(sent[0].room, other->id);
  EXPECT_EQ(sent[1].room, pr::kNoRoom);
  EXPECT_EQ(sent[2].room, room->id);
  EXPECT_EQ(sent[2].params, params);
  EXPECT_TRUE(SFS::pendingExtensionRequests().empty());  // no callbacks, nothing waits
}

TEST_F(ExtensionCallsTest, ResponsesSettleByTheirDbResult) {
  struct Case {
    const char* name;
    // Without a value the key is left out of the answer, which counts as success just like true.
    std::optional<bool> dbResult;
    bool expectSuccess;
  };
  const Case cases[] = {
      {"no dbResult", std::nullopt, true}, {"dbResult true", true, true}, {"dbResult false", false, false}};
  for (const Case& c : cases) {
    Outcome outcome;
    SFS::CallExtension("GetRewards", {}, nullptr, outcome.success(), outcome.failure());
    pr::ParamObject answer;
    // The message is present in all three cases, so its presence alone must not turn an answer
    // into a failure; its text reaches the failure callback when dbResult is false.
    answer.PutUtfString("message", "refused");
    if (c.dbResult) answer.PutBool("dbResult", *c.dbResult);
    peer.Send(Response("GetRewards", nullptr, answer));
    PeerBarrier();
    EXPECT_EQ(outcome.successes, c.expectSuccess ? 1 : 0) << c.name;
    EXPECT_EQ(outcome.failures, c.expectSuccess ? std::vector<std::string>{} : std::vector<std::string>{"refused"})
        << c.name;
    EXPECT_TRUE(SFS::pendingExtensionRequests().empty()) << c.name;
  }
}

TEST_F(ExtensionCallsTest, OneResponseSettlesEveryRequestOfTheSameCommandAndRoom) {
  Outcome first, second, otherCommand;
  SFS::CallExtension("JoinTable", {}, room, first.success(), first.failure());
  SFS::CallExtension("JoinTable", {}, room, second.success(), second.failure());
  SFS::CallExtension("GetUserDetail", {}, room, otherCommand.success(), otherCommand.failure());
  ASSERT_EQ(SFS::pendingExtensionRequests().size(), 3u);
  // A response carries a command and a room but nothing that tells two equal requests apart, so
  // this single one settles both JoinTable calls.
  peer.Send(Response("JoinTable", room));
  PeerBarrier();
  EXPECT_EQ(first.successes, 1);
  EXPECT_EQ(second.successes, 1);
  EXPECT_EQ(otherCommand.successes, 0);
  ASSERT_EQ(SFS::pendingExtensionRequests().size(), 1u);
  EXPECT_EQ(SFS::pendingExtensionRequests()[0]._cmd, "GetUserDetail");
}

TEST_F(ExtensionCallsTest, ARequestIsSettledOnlyByAResponseForTheSameRoom) {
  enum class Where { None, Same, Other };
  struct Case {
    const char* name;
    bool requestInRoom;
    // When false, the peer answers with a capital letter: the request getInfo4 gets the response
    // GetInfo4, which must not match.
    bool sameCase;
    Where responseRoom;
    bool settles;
  };
  const Case cases[] = {
      {"room request, zone response", true, true, Where::None, false},
      {"room request, other room", true, true, Where::Other, false},
      {"room request, same room", true, true, Where::Same, true},
      {"room request, command in other case", true, false, Where::Same, false},
      {"zone request, room response", false, true, Where::Same, false},
      {"zone request, zone response", false, true, Where::None, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A command of its own per case, so that a request left waiting by one case never meets the next.
    const std::string command = "getInfo" + std::to_string(++index);
    Outcome outcome;
    SFS::CallExtension(command, {}, c.requestInRoom ? room : nullptr, outcome.success(), outcome.failure());
    const RoomPtr responseRoom = c.responseRoom == Where::None ? nullptr : c.responseRoom == Where::Same ? room : other;
    peer.Send(Response(c.sameCase ? command : "GetInfo" + std::to_string(index), responseRoom));
    PeerBarrier();
    EXPECT_EQ(outcome.successes, c.settles ? 1 : 0) << c.name;
    const auto& pending = SFS::pendingExtensionRequests();
    // Counts by command because the unsettled requests of earlier cases stay in the list. After
    // the third case, for example, those of the first two are still waiting, so the total size
    // would say nothing about the current case.
    EXPECT_EQ(std::count_if(pending.begin(), pending.end(), [&](const auto& p) { return p._cmd == command; }),
              c.settles ? 0 : 1)
        << c.name;
  }
}

TEST_F(ExtensionCallsTest, SubscribersSeeTheResponseBeforeThePendingCallbackAndAllOfThemRunWhenOneUnsubscribes) {
  std::vector<std::string> order;
  // Declared before the subscription because the callback captures it by reference and reads it
  // when it runs, after Subscribe has returned the id.
  SubscriptionId firstId = 0;
  firstId = SFS::ExtensionResponseReceived.Subscribe([&](const std::string& c, const pr::ParamObject&, const RoomPtr&) {
    order.push_back("first " + c);
    // Unsubscribing changes the subscriber list during delivery. The second subscriber must still
    // get this response.
    SFS::ExtensionResponseReceived.Unsubscribe(firstId);
  });
  SFS::ExtensionResponseReceived.Subscribe(
      [&](const std::string& c, const pr::ParamObject&, const RoomPtr&) { order.push_back("second " + c); });
  SFS::CallExtension(
      "LeaderBoard", {}, nullptr, [&](const pr::ParamObject&, const RoomPtr&) { order.push_back("pending"); }, nullptr);
  peer.Send(Response("LeaderBoard", nullptr));
  PeerBarrier();
  EXPECT_EQ(order, (std::vector<std::string>{"first LeaderBoard", "second LeaderBoard", "pending"}));
}

TEST_F(ExtensionCallsTest, ARequestSentFromAPendingCallbackWaitsForItsOwnResponse) {
  Outcome chained;
  SFS::CallExtension(
      "Login", {}, nullptr,
      [&](const pr::ParamObject&, const RoomPtr&) {
        // Same command and room as the request being settled. If the new entry were looked at
        // during the same pass, the response that triggered it would settle it too.
        SFS::CallExtension("Login", {}, nullptr, chained.success(), chained.failure());
      },
      nullptr);
  peer.Send(Response("Login", nullptr));
  PeerBarrier();
  EXPECT_EQ(chained.successes, 0);
  // The entry left is the chained request; the original one was removed when it was settled.
  EXPECT_EQ(SFS::pendingExtensionRequests().size(), 1u);
}

TEST_F(ExtensionCallsTest, ATimeOutFailsEveryWaitingRequestOfItsCommandAndRoomAfterFiftySecondsOfRealTime) {
  SFS::diagnostics(true);
  // Created before the requests so that it catches the time-out lines counted below.
  LogCapture log;
  Outcome first, second, sameCommandOtherRoom, callbacklessSuccess;
  SFS::CallExtension("JoinTournament", {}, room, first.success(), first.failure());
  AdvanceRealTime(20);
  Frame(0);
  SFS::CallExtension("JoinTournament", {}, room, second.success(), second.failure());
  // This request and the next share the command but not the room, so the first time-out must pass
  // them by.
  SFS::CallExtension("JoinTournament", {}, other, sameCommandOtherRoom.success(), sameCommandOtherRoom.failure());
  SFS::CallExtension("JoinTournament", {}, nullptr, callbacklessSuccess.success(), nullptr);

  // The first request is now 49.9 s old and the later ones 29.9 s, so nothing may fail yet.
  AdvanceRealTime(29.9);
  Frame(0);
  EXPECT_TRUE(first.failures.empty());

  // At 50.1 s the first request expires and takes the second with it, which is only 30.1 s old but
  // has the same command and room.
  AdvanceRealTime(0.2);
  Frame(0);
  EXPECT_EQ(first.failures, (std::vector<std::string>{"Timeout"}));
  EXPECT_EQ(second.failures, (std::vector<std::string>{"Timeout"}));  // its own 50 s were not over yet
  EXPECT_TRUE(sameCommandOtherRoom.failures.empty());
  EXPECT_EQ(SFS::pendingExtensionRequests().size(), 2u);
  int timeoutLines = 0;
  for (const auto& line : log.lines()) timeoutLines += line == "Ext Request Timeout: JoinTournament";
  // One line for each failed request, not one for each time-out: a single expiry wrote both.
  EXPECT_EQ(timeoutLines, 2);

  // The two remaining requests are now 50.1 s old. The one without a failure callback must also
  // leave the list, and its success callback must not run in place of the missing one.
  AdvanceRealTime(20);
  Frame(0);
  EXPECT_EQ(sameCommandOtherRoom.failures, (std::vector<std::string>{"Timeout"}));
  EXPECT_EQ(callbacklessSuccess.successes, 0);
  EXPECT_TRUE(SFS::pendingExtensionRequests().empty());
}

TEST_F(ExtensionCallsTest, TheTimeOutRunsOnRealTimeAndSurvivesPausesSceneLoadsAndTheObjectsDestruction) {
  Engine::RegisterScene("NetTestOther", [](Node&) {});
  Outcome outcome;
  SFS::CallExtension("GetTournament", {}, nullptr, outcome.success(), outcome.failure());
  // Stops scaled time, so a time-out that counted game time would never fire. The scene load and
  // the destroyed object then take away what a timer bound to the scene would need.
  Time::timeScale(0);
  engine().LoadScene("NetTestOther");
  Find(SFS::kObjectName)->Destroy();
  AdvanceRealTime(50.1);
  Frame(0);
  EXPECT_EQ(outcome.failures, (std::vector<std::string>{"Timeout"}));
}

TEST_F(ExtensionCallsTest, AResponseStopsTheTimeOut) {
  Outcome outcome;
  SFS::CallExtension("GetUserDetail", {}, nullptr, outcome.success(), outcome.failure());
  peer.Send(Response("GetUserDetail", nullptr));
  PeerBarrier();
  // Ten seconds past the limit, so a time-out that was left running would have reported a failure
  // by now.
  AdvanceRealTime(60);
  Frame(0);
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_TRUE(outcome.failures.empty());
}

TEST_F(ExtensionCallsTest, InjectedResponsesReachSubscribersButSettleNothing) {
  Outcome outcome;
  SFS::CallExtension("WaitCounter", {}, room, outcome.success(), outcome.failure());
  int seen = 0;
  SFS::ExtensionResponseReceived.Subscribe([&](const std::string&, const pr::ParamObject&, const RoomPtr&) { ++seen; });
  // Matches the waiting request in both command and room, so the injection itself is the reason
  // that nothing is settled. Subscribers are called inside this call.
  SFS::FireExtensionResponseReceived("WaitCounter", {}, room);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(outcome.successes, 0);
  EXPECT_EQ(SFS::pendingExtensionRequests().size(), 1u);
}

TEST_F(ExtensionCallsTest, DiagnosticLinesHaveTheirFormatsAndMaskSecrets) {
  SFS::diagnostics(true);
  LogCapture log;
  Engine::RegisterScene("NetTestClock", [](Node&) {});
  // The load restarts the clock shown in the response lines; the 65 s that follow appear there as
  // [01:05].
  engine().LoadScene("NetTestClock");
  Frame(0);
  RunFor(65);  // frame time since the load: 1 minute 5 seconds

  pr::ParamObject login;
  login.PutUtfString("username", "asha");
  login.PutUtfString("password", "hunter22");
  SFS::SendExtensionRequest("Login", login, room);
  pr::ParamObject answer;
  answer.PutBool("status", true);
  answer.PutUtfString("sessionToken", "s3cr3t-token");
  answer.PutIntArray("tokens", {1, 2});
  SFS::FireExtensionResponseReceived("Login", answer, room);
  // The same answer without a room: the line keeps its shape, with nothing after "Room: ".
  SFS::FireExtensionResponseReceived("Login", answer, nullptr);

  // The user name stays readable while the password value is replaced by three stars. The value's
  // type and key are still printed.
  EXPECT_TRUE(
      log.Contains("Ext Request Sent: Login [TavloLudoZone-table-1]\nParams:\n"
                   "[utf_string] username: asha\n[utf_string] password: ***\n"));
  // The session token is masked in the same way, and an array is written as an empty first line
  // followed by one element per line.
  EXPECT_TRUE(
      log.Contains("Ext Response: Login[Room: table-1][01:05]\nPramas:\n"
                   "[bool] status: true\n[utf_string] sessionToken: ***\n[int_array] tokens: \n1\n2\n"));
  EXPECT_TRUE(log.Contains("Ext Response: Login[Room: ][01:05]\nPramas:\n"));
  // Searches all captured lines, not just the ones matched above, so that a secret printed by any
  // other message fails the test too.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("hunter22"), std::string::npos);
    EXPECT_EQ(line.find("s3cr3t-token"), std::string::npos);
  }
}

TEST_F(ExtensionCallsTest, DiagnosticLinesCanBeSwitchedOff) {
  SFS::diagnostics(false);
  LogCapture log;
  Outcome outcome;
  SFS::CallExtension("GetRewards", {}, nullptr, outcome.success(), outcome.failure());
  SFS::FireExtensionResponseReceived("GetRewards", {}, nullptr);
  // Past the 50 s limit, so the time-out happens and is reported to the callback; it must do so
  // without writing its line.
  AdvanceRealTime(51);
  Frame(0);
  EXPECT_EQ(outcome.failures.size(), 1u);
  // rfind with position 0 tests for a prefix, so npos means that the line does not start with "Ext
  // ".
  for (const auto& line : log.lines()) EXPECT_EQ(line.rfind("Ext ", 0), std::string::npos) << line;
}

// The burst detector needs no server: injected responses count like arriving ones.
class BurstDetectorTest : public testing::EngineFixture {};

TEST_F(BurstDetectorTest, FiresOnTheTwelfthResponseOfARunOfShortGapsAndAgainAfterElevenMore) {
  struct Case {
    const char* name;
    // The response fired before the loop has no gap, so n gaps stand for n + 1 responses: eleven
    // gaps make the twelve that fire the detector.
    std::vector<double> gaps;  // seconds before each response after the first
    int expectedBursts;
  };
  const std::vector<double> eleven(11, 0.05);
  // Eleven responses close together, then a twelfth after 0.11 s. That gap is over the limit, so
  // the twelfth starts a new run instead of completing the old one.
  std::vector<double> tenThenPause(10, 0.05);
  tenThenPause.push_back(0.11);
  std::vector<double> pauseInside = eleven;
  // Five short gaps lie on either side of the pause, so neither run gets beyond six responses
  // although twelve arrive in total.
  pauseInside[5] = 0.15;
  // These give 23 responses. The twelfth fires once, and the eleven after it fire again on the
  // twenty-third.
  std::vector<double> twentyTwo(22, 0.01);
  const Case cases[] = {
      {"eleven short gaps", eleven, 1},
      {"ten short gaps", std::vector<double>(10, 0.05), 0},
      {"a gap over 0.1 before the twelfth ends the run", tenThenPause, 0},
      {"a pause inside starts the count again", pauseInside, 0},
      {"twenty-two short gaps", twentyTwo, 2},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset client, and the subscription made after it uses this round's
    // own counter.
    SFS::Reset();
    int bursts = 0;
    SFS::BulkResponsesReceived.Subscribe([&] { ++bursts; });
    AdvanceRealTime(5);  // well apart from the previous case
    SFS::FireExtensionResponseReceived("TurnStatus", {}, nullptr);
    for (double gap : c.gaps) {
      AdvanceRealTime(gap);
      SFS::FireExtensionResponseReceived("TurnStatus", {}, nullptr);
    }
    EXPECT_EQ(bursts, c.expectedBursts) << c.name;
  }
}

}  // namespace
}  // namespace ludo
