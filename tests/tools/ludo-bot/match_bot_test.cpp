// MatchBot on scripted server messages: the end of an unplayable roll, a capture reported with "Cut", and a
// replayed move counted only when announced by its own user.
#include "tools/ludo-bot/match_bot.h"

#include <gtest/gtest.h>

#include "protocol/match_names.h"
#include "rules/seeded_random.h"

namespace ludo::bot {
namespace {

namespace pr = protocol;
namespace m = protocol::match;

// Feeds MatchBot hand-built server messages and checks what it sends back, with no socket or clock
// involved. The fixture links the bot to a Recorder, seats it at a table of two with one token of
// each player on the board, then empties the record, so a test sees just the replies to its own
// messages. Small helpers build the turn and dice messages, and LastVariable digs the newest value
// of a user variable out of the record.
constexpr std::int32_t kRoom = 7;

class Recorder final : public BotLink {
 public:
  void Send(const pr::Message& message) override { sent.push_back(message); }
  // Runs the step inside the call, so whatever the bot does after a wait is already in sent when
  // OnMessage returns.
  void Wait(std::chrono::milliseconds, std::function<void()> then) override { then(); }
  std::vector<pr::Message> sent;
};

// A value of the variable in the last SetUserVariables that has it, or nothing.
const pr::Value* LastVariable(const std::vector<pr::Message>& sent, const char* name) {
  // Going from the newest message back makes the latest value win. The returned pointer looks into
  // sent, so it dangles once sent grows or is cleared.
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (const auto* set = std::get_if<pr::SetUserVariables>(&*it))
      for (const auto& v : set->variables)
        if (v.name == name) return &v.value;
  return nullptr;
}

pr::ExtensionResponse Response(const char* command, pr::ParamObject params) {
  return {command, kRoom, std::move(params)};
}

// "me" (red, user 1) and "other" (green, user 2) at a table of two; me's token 0 five squares out, other's token 0
// where a 3 of me's lands.
class MatchBotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bot.Start("me", 1);
    pr::ParamObject joined;
    joined.PutBool(m::key::kStatus, true);
    joined.PutUtfString(m::key::kGameName, "table-1");
    bot.OnMessage(pr::ExtensionResponse{m::kJoinTable, pr::kNoRoom, joined});
    bot.OnMessage(pr::JoinRoomOk{{kRoom, "table-1", 2, {{{1, "me", {}}, false}, {{2, "other", {}}, false}}}});
    pr::ParamObject info;
    // The arrays run parallel by seat; seats 1 and 3 are vacant, with a blank name and an empty
    // token list.
    info.PutUtfStringArray(m::key::kUserName, {"me", "", "other", ""});
    info.PutIntArray(m::key::kSeatIndex, {0, 1, 2, 3});
    info.PutUtfStringArray(m::key::kTokenData,
                           {R"([{"tokenId":0,"tokenPlace":5}])", "[]", R"([{"tokenId":0,"tokenPlace":34}])", "[]"});
    bot.OnMessage(Response(m::kInfo, info));
    link.sent.clear();
  }
  void MyTurnRolls(int number, std::vector<std::int32_t> playable) {
    pr::ParamObject turn;
    turn.PutUtfString(m::key::kUserName, "me");
    turn.PutBool(m::key::kDiceActive, true);
    bot.OnMessage(Response(m::kTurnStatus, turn));
    Rolled("me", number, std::move(playable));
  }
  void Rolled(const char* who, int number, std::vector<std::int32_t> playable) {
    pr::ParamObject roll;
    roll.PutUtfString(m::key::kUserName, who);
    roll.PutInt(m::key::kDiceNum, number);
    // Must come before the next line, which moves playable away.
    roll.PutBool(m::key::kCanPlay, !playable.empty());
    roll.PutIntArray(m::key::kPlayableToken, std::move(playable));
    bot.OnMessage(Response(m::kDiceNumber, roll));
  }

  Recorder link;
  BotObserver observer;
  rules::SeededRandom random{1};
  // Built from the members above it, so it has to be declared after them.
  MatchBot bot{link, observer, BotOptions{2, 500, Pace::kFlat, 1, "", 0}, random};
};

TEST_F(MatchBotTest, AnUnplayableRollEndsTheTurn) {
  MyTurnRolls(2, {});
  ASSERT_NE(LastVariable(link.sent, m::var::kTurnOver), nullptr);
  EXPECT_EQ(std::get<std::string>(*LastVariable(link.sent, m::var::kTurnOverPlayer)), "me");
  EXPECT_EQ(LastVariable(link.sent, m::var::kToken), nullptr) << "no token was chosen";
}

// Place 5 plus a roll of 3 gives count 8, the square where other's token stands at 34 counted
// along its own path. The capture has to be the last message sent, and no kTurnOver may appear
// anywhere in the record.
TEST_F(MatchBotTest, ACaptureIsReportedWithCutAndDoesNotEndTheTurn) {
  MyTurnRolls(3, {0});
  EXPECT_EQ(std::get<std::int32_t>(*LastVariable(link.sent, m::var::kToken)), 0);
  EXPECT_EQ(std::get<std::int32_t>(*LastVariable(link.sent, m::var::kCount)), 8);
  const auto* cut = std::get_if<pr::ExtensionRequest>(&link.sent.back());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->command, m::kCut);
  EXPECT_EQ(cut->room, kRoom);
  EXPECT_EQ(cut->params.GetInt(m::key::kOtherTokenIndex), 0);
  EXPECT_EQ(cut->params.GetUtfString(m::key::kOtherPlayerName), "other");
  EXPECT_EQ(LastVariable(link.sent, m::var::kTurnOver), nullptr);
}

// The token of other stands at 34, so a roll of 4 takes it to 38. The false announcement goes
// first, which also shows that it does not use up the pending roll.
TEST_F(MatchBotTest, AMoveCountsOnlyWhenItsOwnUserAnnouncesIt) {
  Rolled("other", 4, {0});
  link.sent.clear();
  const auto announce = [&](const char* mover) {
    bot.OnMessage(pr::UserVariablesUpdate{2, {{m::var::kToken, pr::Value(0)}, {m::var::kUser, pr::Value(mover)}}});
  };
  announce("third");  // other's user naming someone else as the mover
  EXPECT_TRUE(link.sent.empty());
  announce("other");
  ASSERT_NE(LastVariable(link.sent, m::var::kCount), nullptr);
  EXPECT_EQ(std::get<std::int32_t>(*LastVariable(link.sent, m::var::kCount)), 38) << "every client reports the move";
  EXPECT_EQ(std::get<std::string>(*LastVariable(link.sent, m::var::kUserToken)), "other");
}

}  // namespace
}  // namespace ludo::bot
