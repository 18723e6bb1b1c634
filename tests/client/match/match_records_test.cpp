// The match records as read from the server's commands, and the JSON texts of token places and quick chat.
#include <gtest/gtest.h>

#include "client/match/match_records.h"
#include "client/match/plain_text.h"
#include "protocol/match_names.h"

namespace ludo {
namespace {

namespace key = protocol::match::key;

// A key that is absent differs from an empty list: the second object has no kKickedUser, so bob
// stays, while the user names are replaced as a whole and not merged.
TEST(MatchRecordsTest, AnInfoWithoutKickedUsersKeepsTheListBefore) {
  LoadInfo info;
  protocol::ParamObject first;
  first.PutUtfStringArray(key::kUserName, {"ann", "me"});
  first.PutUtfStringArray(key::kKickedUser, {"bob"});
  info.Fill(first);
  protocol::ParamObject second;
  second.PutUtfStringArray(key::kUserName, {"me"});
  info.Fill(second);
  EXPECT_EQ(info.username, std::vector<std::string>{"me"});
  EXPECT_EQ(info.kickeduser, std::vector<std::string>{"bob"});
}

// The counter is written as an int and the timer as a double. Both must end up in double fields,
// so 7 reads as 7.0.
TEST(MatchRecordsTest, TurnTimesReadAsDoublesAndAsWholeNumbers) {
  LoadPlayerTurn turn;
  protocol::ParamObject data;
  data.PutUtfString(key::kUserName, "ann");
  data.PutDouble(key::kTurnTimer, 25.0);
  data.PutInt(key::kCounter, 7);
  data.PutBool(key::kDiceActive, true);
  turn.Fill(data);
  EXPECT_EQ(turn.playerName, "ann");
  EXPECT_DOUBLE_EQ(turn.turnTimer, 25.0);
  EXPECT_DOUBLE_EQ(turn.turnCounter, 7.0);
  EXPECT_TRUE(turn.diceActive);
}

TEST(MatchRecordsTest, QuickChatJsonPutsTheTypeFirstAndReadsBack) {
  EXPECT_EQ((MessageData{MessageData::kText, 3}.ToJson()), R"({"msgType":1,"msgNumber":3})");
  EXPECT_EQ((MessageData{MessageData::kEmoji, 0}.ToJson()), R"({"msgType":-1,"msgNumber":0})");
  // Type 0 is not the kEmoji value of -1 that ToJson writes, so the check is for any type below
  // kText and not for equality.
  const auto emoji = MessageData::Parse(R"({"msgType":0,"msgNumber":2})");
  ASSERT_TRUE(emoji);
  EXPECT_LT(emoji->msgType, MessageData::kText);  // 0 is an emoji
  // Each text fails differently, among them plain words, JSON that is no object, a missing number
  // and a type given as text. Parse returns nothing for them and does not fill in defaults.
  for (const char* notChat : {"hello", "[1,2]", R"({"msgType":1})", R"({"msgType":"1","msgNumber":2})", ""})
    EXPECT_FALSE(MessageData::Parse(notChat)) << notChat;
}

TEST(MatchRecordsTest, TokenDataPlacesWhatItCanRead) {
  EXPECT_TRUE(ParseTokenData("[]").Items.empty());
  const Data two = ParseTokenData(R"([{"tokenId":0,"tokenPlace":5},{"tokenId":3,"tokenPlace":0}])");
  // An ASSERT, since the lines below index the list.
  ASSERT_EQ(two.Items.size(), 2u);
  EXPECT_EQ(two.Items[0].tokenPlace, 5);
  EXPECT_EQ(two.Items[1].tokenId, 3);
  // Text built to break out of the wrapping object, or cut short, places nothing.
  for (const char* bad : {R"([], "Items": [{"tokenId":0,"tokenPlace":9}])", R"([{"tokenId":0,"tokenPl)", "x"})
    EXPECT_TRUE(ParseTokenData(bad).Items.empty()) << bad;
}

TEST(MatchRecordsTest, TournamentTimeIsMinutesAndSeconds) {
  // 605 seconds are 10 times 60 plus 5, hence 10:05. Minutes do not roll over into hours, so 6000
  // gives 100:00, and a negative time is held at zero.
  const std::pair<int, const char*> cases[] = {{605, "10:05"}, {59, "00:59"}, {0, "00:00"}, {6000, "100:00"}, {-3, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatTournamentTime(seconds), text) << seconds;
}

TEST(MatchRecordsTest, MarkupInMemberTextIsEscapedAndUtf8Kept) {
  // Each character is escaped once: the ampersand that belongs to a new &lt; must not be escaped
  // again.
  EXPECT_EQ(EscapeMarkup("<b>big</b> & <color=red>"), "&lt;b&gt;big&lt;/b&gt; &amp; &lt;color=red&gt;");
  EXPECT_EQ(EscapeMarkup("na\xC3\xAFve \xE4\xB8\xAD"), "na\xC3\xAFve \xE4\xB8\xAD");
  EXPECT_EQ(EscapeMarkup("cut \xE4\xB8"), "cut \xE4\xB8");  // a sequence cut short passes as it came
}

}  // namespace
}  // namespace ludo
