// The parameter objects of the match commands the server sends: "Info", "TurnStatus", "DiceNumber", "TurnMiss", "winner".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "protocol/param_object.h"
#include "rules/board_state.h"
#include "rules/seats.h"
#include "server/ludo/match/match_seat.h"

namespace ludo::server::match {

// The tokens of a colour as the client reads "tokenData": [{"tokenId":0,"tokenPlace":12},...].
std::string TokenDataJson(const rules::BoardState& board, rules::Color color);

// What "Info" says of the kind of table: a private table's code, a tournament's points per board seat.
struct TableLabels {
  std::string private_code;  // empty for a table that is not private
  bool tournament = false;
  std::array<std::int32_t, kBoardSeats> points{};
};

// The whole state of the room, one entry per board seat (an empty name for a free seat), with the
// board's token places (all in the yard before the match).
protocol::ParamObject InfoAnswer(const BoardSeats& seats, std::int32_t players, const rules::BoardState& board,
                                 const TableLabels& labels);
// "Info" refusing what a member asked: the client shows the message.
protocol::ParamObject InfoRefusal(const std::string& message);

protocol::ParamObject TurnStatusAnswer(const std::string& name, std::int32_t turn_seconds, std::int32_t counter,
                                       bool dice_active);
protocol::ParamObject DiceAnswer(const std::string& name, int number, rules::TokenSet playable);
protocol::ParamObject TurnMissAnswer(const std::string& name, std::int32_t misses, bool kicked);

// "winner": the members in match seat order with their places and chosen colours.
protocol::ParamObject WinnerAnswer(const BoardSeats& seats, std::int32_t players,
                                   const std::array<int, rules::kMaxSeats>& places);

}  // namespace ludo::server::match
