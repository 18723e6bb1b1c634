// Private tables against the real ludo-server: one member creates a table, three join it by its code and play it
// to "winner" with every unit of money accounted for; codes that find no seat, the throttle on wrong codes, and a
// creator left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "protocol/match_names.h"
#include "server/ludo/match/private_code.h"
#include "tests/integration/match/match_fixture.h"

namespace ludo::testing {
namespace {

namespace names = protocol::match;
namespace key = protocol::match::key;
using server::match::kPrivateCodeAlphabet;
using server::match::kPrivateCodeLength;

constexpr std::int32_t kStart = 20000;
constexpr std::int32_t kFee = 2500;

protocol::ParamObject JoinByCode(MatchBot& bot, const std::string& code) {
  protocol::ParamObject p;
  p.PutUtfString(key::kPrivateCode, code);
  return bot.Call(names::kJoinPrivateTable, p);
}

// A typed code as people type it: lower case, with spaces around.
std::string Sloppy(std::string code) {
  std::transform(code.begin(), code.end(), code.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  return "  " + code + " ";
}

// The creator asks for a private table and joins its room; returns the code its "Info" carries.
std::string Create(MatchBot& creator, std::string* room) {
  const auto answer = creator.JoinTable(4, kFee, true);
  EXPECT_TRUE(answer.GetBool(key::kStatus)) << answer.GetUtfString(key::kMessage);
  *room = answer.GetUtfString(key::kGameName);
  EXPECT_TRUE(creator.JoinRoom(*room));
  EXPECT_TRUE(PlayUntil({&creator}, [&] { return creator.last_info.has_value(); }));
  if (!creator.last_info) return {};
  EXPECT_TRUE(creator.last_info->GetBool(key::kIsPrivate));
  EXPECT_FALSE(creator.last_info->GetBool(key::kIsTournament));
  return creator.last_info->GetUtfString(key::kPrivateCode);
}

using PrivateTableTest = MatchTest;

TEST_F(PrivateTableTest, ThreeMembersJoinByTheCodeAndPlayItToTheWinnerWithTheMoneyConserved) {
  const std::vector<MatchBot*> bots = Members({"alice", "bob", "carol", "dave"}, kStart);
  const std::int64_t held_before = MoneyHeld();
  std::string room;
  const std::string code = Create(*bots[0], &room);
  ASSERT_EQ(code.size(), kPrivateCodeLength);
  for (char c : code) EXPECT_NE(kPrivateCodeAlphabet.find(c), std::string_view::npos) << code;
  auto eve = Member("eve", kStart);
  const std::string public_room = eve->JoinTable(4, kFee).GetUtfString(key::kGameName);
  EXPECT_FALSE(public_room.empty());
  EXPECT_NE(public_room, room) << "public matchmaking never finds a private table";
  Credit("eve", -kStart);  // out of the figures below

  for (int i = 1; i < 4; ++i) {
    const auto answer = JoinByCode(*bots[i], Sloppy(code));
    ASSERT_TRUE(answer.GetBool(key::kStatus)) << bots[i]->name() << ": " << answer.GetUtfString(key::kMessage);
    EXPECT_EQ(answer.GetUtfString(key::kGameName), room);
    EXPECT_TRUE(bots[i]->JoinRoom(room)) << bots[i]->name();
  }
  ASSERT_TRUE(PlayUntil(bots, [&] {
    return std::all_of(bots.begin(), bots.end(), [](MatchBot* b) { return b->winner.has_value(); });
  })) << "no winner within the time";

  const auto& result = *bots[0]->winner;
  const auto& winners = result.GetUtfStringArray(key::kWinnerName);
  const auto& places = result.GetIntArray(key::kWinnerCount);
  const std::string winner = winners[std::find(places.begin(), places.end(), 1) - places.begin()];
  const std::int32_t pool = kFee * 4;
  const std::int32_t commission = pool / 10;
  for (MatchBot* bot : bots) {
    EXPECT_TRUE(bot->collected) << bot->name();
    EXPECT_FALSE(bot->play_com) << bot->name();
    EXPECT_EQ(bot->last_info->GetUtfString(key::kPrivateCode), code);
    EXPECT_EQ(Balance(bot->name()), kStart - kFee + (bot->name() == winner ? pool - commission : 0)) << bot->name();
  }
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.open_escrows, 0);
  EXPECT_EQ(ledger.figures.commission, commission);
  EXPECT_EQ(MoneyHeld() + ledger.figures.commission, held_before);

  auto late = Member("erin", kStart);
  EXPECT_FALSE(JoinByCode(*late, code).GetBool(key::kStatus)) << "the code of a finished table finds nothing";
}

TEST_F(PrivateTableTest, ACodeThatFindsNoSeatIsRefusedWithAMessageAndMovesNoMoney) {
  auto alice = Member("alice", kStart);
  std::string room;
  const std::string code = Create(*alice, &room);
  ASSERT_FALSE(code.empty());
  auto poor = Member("poor", kFee - 1);
  std::string unknown = code;
  unknown[0] = unknown[0] == 'A' ? 'C' : 'A';
  const std::int64_t held = MoneyHeld();
  struct Case {
    const char* why;
    std::string code;
    MatchBot* bot;
  };
  for (const Case& c : {Case{"unknown", unknown, alice.get()}, Case{"empty", "", alice.get()},
                        Case{"a look-alike typed for a letter", std::string("0") + code.substr(1), alice.get()},
                        Case{"short of the fee", code, poor.get()}}) {
    const auto answer = JoinByCode(*c.bot, c.code);
    EXPECT_FALSE(answer.GetBool(key::kStatus)) << c.why;
    EXPECT_FALSE(answer.GetUtfString(key::kMessage).empty()) << c.why;
    EXPECT_TRUE(answer.GetUtfString(key::kGameName).empty()) << c.why;
  }
  EXPECT_EQ(Balance("poor"), kFee - 1);
  EXPECT_EQ(MoneyHeld(), held);

  std::vector<std::unique_ptr<MatchBot>> guests;
  for (const char* name : {"bob", "carol", "dave"}) {
    guests.push_back(Member(name, kStart));
    ASSERT_TRUE(JoinByCode(*guests.back(), code).GetBool(key::kStatus)) << name;
  }
  auto fifth = Member("erin", kStart);
  EXPECT_FALSE(JoinByCode(*fifth, code).GetBool(key::kStatus)) << "four seats are held: the table is full";
  for (auto& guest : guests) ASSERT_TRUE(guest->JoinRoom(room));
  ASSERT_TRUE(PlayUntil({alice.get()}, [&] { return alice->collected; }));
  const auto started = JoinByCode(*fifth, code);
  EXPECT_FALSE(started.GetBool(key::kStatus)) << "the match has started";
  EXPECT_EQ(Balance("erin"), kStart);
}

TEST_F(PrivateTableTest, WrongCodesAreThrottledSoGuessingCannotSweepTheCodes) {
  auto alice = Member("alice", kStart);
  std::string room;
  const std::string code = Create(*alice, &room);
  auto guesser = Member("mallory", kStart);
  // Ten wrong guesses a minute are answered; after them even the right code is refused for the minute.
  std::set<std::string> messages;
  for (int i = 0; i < 10; ++i) {
    const auto answer = JoinByCode(*guesser, "GUESS" + std::to_string(i));
    EXPECT_FALSE(answer.GetBool(key::kStatus));
    messages.insert(answer.GetUtfString(key::kMessage));
  }
  const auto throttled = JoinByCode(*guesser, code);
  EXPECT_FALSE(throttled.GetBool(key::kStatus));
  EXPECT_FALSE(messages.contains(throttled.GetUtfString(key::kMessage))) << "the refusal says why";
  auto honest = Member("bob", kStart);
  EXPECT_TRUE(JoinByCode(*honest, code).GetBool(key::kStatus)) << "another member is not held back";
}

class LonelyTableTest : public MatchTest {
 protected:
  LonelyTableTest() : MatchTest({"--wait-limit-seconds", "2", "--private-wait-limit-seconds", "2"}) {}
};

TEST_F(LonelyTableTest, AMemberAloneAtAPublicTableIsSentToTheComputerAndNothingIsCharged) {
  auto alice = Member("alice", kStart);
  const std::int64_t held = MoneyHeld();
  const std::string room = alice->JoinTable(2, kFee).GetUtfString(key::kGameName);
  ASSERT_TRUE(alice->JoinRoom(room));
  ASSERT_TRUE(PlayUntil({alice.get()}, [&] { return alice->play_com; }));
  EXPECT_FALSE(alice->collected);
  EXPECT_EQ(Balance("alice"), kStart);
  EXPECT_EQ(MoneyHeld(), held);
  EXPECT_EQ(Ledger().figures.escrows, 0) << "no escrow was ever opened";
  EXPECT_EQ(db_.Number("SELECT count(*) FROM ledger WHERE reason <> 'test_credit'"), 0);

  auto bob = Member("bob", kStart);
  EXPECT_NE(bob->JoinTable(2, kFee).GetUtfString(key::kGameName), room) << "the closed table takes nobody";
  EXPECT_TRUE(alice->JoinTable(2, kFee).GetBool(key::kStatus)) << "alice may sit down again";
}

TEST_F(LonelyTableTest, TwoMembersWaitingForMoreAreNotSentAwayAndACreatorAloneAtAPrivateTableIsShownOut) {
  auto alice = Member("alice", kStart);
  auto bob = Member("bob", kStart);
  const std::string room = SeatAll({alice.get(), bob.get()}, 4, kFee);
  auto carol = Member("carol", kStart);
  std::string private_room;
  const std::string code = Create(*carol, &private_room);
  ASSERT_TRUE(PlayUntil({alice.get(), bob.get(), carol.get()}, [&] { return !carol->boot_message.empty(); }));
  EXPECT_FALSE(carol->play_com) << "a private table never turns into a match against the computer";
  auto dave = Member("dave", kStart);
  EXPECT_FALSE(JoinByCode(*dave, code).GetBool(key::kStatus)) << "the closed table's code finds nothing";
  // The private table's limit passed and the public one's with it: alice and bob have each other.
  EXPECT_FALSE(alice->play_com || bob->play_com);
  EXPECT_EQ(Ledger().figures.escrows, 0);
}

}  // namespace
}  // namespace ludo::testing
