// Builds the match commands' parameters from the referee's seats and board.
#include "server/ludo/match/match_answers.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "protocol/match_names.h"

namespace ludo::server::match {

namespace key = protocol::match::key;

// Tokens are listed by index from 0, each with its place on the board for this colour.
std::string TokenDataJson(const rules::BoardState& board, rules::Color color) {
  nlohmann::json tokens = nlohmann::json::array();
  for (int token = 0; token < rules::kTokensPerSeat; ++token)
    tokens.push_back({{key::kTokenId, token}, {key::kTokenPlace, board.At(color, token)}});
  return tokens.dump();
}

// Builds parallel arrays in which position b describes the same board seat, so each pass of the
// loop must add one entry to every array except the list of members put out. At a table of two,
// seats 1 and 3 stay free and still get entries.
protocol::ParamObject InfoAnswer(const BoardSeats& seats, std::int32_t players, const rules::BoardState& board,
                                 const TableLabels& labels) {
  std::vector<std::string> names, nicknames, token_data, kicked;
  std::vector<bool> is_player;
  std::vector<std::int32_t> seat_index, misses, points;
  for (int b = 0; b < kBoardSeats; ++b) {
    const MatchSeat& seat = seats[b];
    names.push_back(seat.name);
    nicknames.push_back(seat.nickname);
    // A free seat sends an empty JSON list, which keeps this array in step with the others.
    token_data.push_back(seat.Taken() ? TokenDataJson(board, ColorOfBoardSeat(b)) : "[]");
    // A member put out of the match still counts as a player here, because forfeiting leaves the
    // seat's member set.
    is_player.push_back(seat.Taken());
    seat_index.push_back(b);
    misses.push_back(seat.misses);
    points.push_back(labels.points[b]);
    // Names come in board seat order, not in the order the members were put out.
    if (seat.Forfeited()) kicked.push_back(seat.name);
  }
  protocol::ParamObject o;
  o.PutBool(key::kStatus, true);
  o.PutUtfStringArray(key::kUserName, std::move(names));
  o.PutBoolArray(key::kIsPlayer, std::move(is_player));
  o.PutIntArray(key::kSeatIndex, std::move(seat_index));
  // This is the table's size, 2 or 4, not the number of seats taken so far.
  o.PutInt(key::kTotalPlayer, players);
  o.PutUtfStringArray(key::kTokenData, std::move(token_data));
  o.PutIntArray(key::kMissCount, std::move(misses));
  o.PutUtfStringArray(key::kNickName, std::move(nicknames));
  o.PutUtfString(key::kPrivateCode, labels.private_code);
  o.PutBool(key::kIsPrivate, !labels.private_code.empty());
  o.PutUtfStringArray(key::kKickedUser, std::move(kicked));
  o.PutBool(key::kIsTournament, labels.tournament);
  o.PutIntArray(key::kTournamentPoints, std::move(points));
  return o;
}

// Goes out under the same command as InfoAnswer; the false status tells the two apart.
protocol::ParamObject InfoRefusal(const std::string& message) {
  protocol::ParamObject o;
  o.PutBool(key::kStatus, false);
  o.PutUtfString(key::kMessage, message);
  return o;
}

protocol::ParamObject TurnStatusAnswer(const std::string& name, std::int32_t turn_seconds, std::int32_t counter,
                                       bool dice_active) {
  protocol::ParamObject o;
  o.PutUtfString(key::kUserName, name);
  // The seconds are whole numbers, but they are sent as doubles, unlike the integer counts of the
  // other answers.
  o.PutDouble(key::kTurnTimer, turn_seconds);
  o.PutDouble(key::kCounter, counter);
  o.PutBool(key::kDiceActive, dice_active);
  return o;
}

protocol::ParamObject DiceAnswer(const std::string& name, int number, rules::TokenSet playable) {
  std::vector<std::int32_t> tokens;
  for (int i = 0; i < playable.Count(); ++i) tokens.push_back(playable.Nth(i));
  protocol::ParamObject o;
  o.PutUtfString(key::kUserName, name);
  o.PutInt(key::kDiceNum, number);
  o.PutIntArray(key::kPlayableToken, std::move(tokens));
  // A roll that moves nothing sends an empty token list and false here; the referee then waits
  // only for the end of the turn.
  o.PutBool(key::kCanPlay, !playable.Empty());
  return o;
}

// The referee counts the miss before calling this, so with a limit of 4 the fourth miss is sent as
// 4 with the kick flag set.
protocol::ParamObject TurnMissAnswer(const std::string& name, std::int32_t misses, bool kicked) {
  protocol::ParamObject o;
  o.PutUtfString(key::kUserName, name);
  o.PutInt(key::kMissCount, misses);
  o.PutBool(key::kKickUser, kicked);
  return o;
}

protocol::ParamObject WinnerAnswer(const BoardSeats& seats, std::int32_t players,
                                   const std::array<int, rules::kMaxSeats>& places) {
  std::vector<std::string> names;
  std::vector<std::int32_t> counts, colors;
  for (int s = 0; s < players; ++s) {
    // Places are indexed by match seat but seats by board seat, so the index is converted: for two
    // players, match seat 1 is board seat 2.
    const MatchSeat& seat = seats[BoardSeatOf(s, players)];
    names.push_back(seat.name);
    // Every member of the match is listed, not just the winner, who is the one with place 1.
    counts.push_back(places[s]);
    colors.push_back(seat.color_index);
  }
  protocol::ParamObject o;
  o.PutUtfStringArray(key::kWinnerName, std::move(names));
  o.PutInt(key::kTotalPlayer, players);
  o.PutIntArray(key::kWinnerCount, std::move(counts));
  o.PutIntArray(key::kColorIndex, std::move(colors));
  return o;
}

}  // namespace ludo::server::match
