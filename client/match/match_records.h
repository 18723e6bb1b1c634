// The last-received records of the online match, read from the server's commands, and the JSON the match carries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/board/token_data.h"
#include "client/platform/json_mapper.h"
#include "protocol/param_object.h"

namespace ludo {

// "Info": who sits at the table; every array is aligned by the server's seat order.
struct LoadInfo {
  std::vector<std::string> username;  // an empty entry is an empty seat
  std::vector<bool> isPlayer;
  std::vector<int> seatIndex;
  int totalPlayer = 0;
  std::vector<std::string> tokenData;  // per user, the JSON array of its token places
  std::vector<int> missCount;
  std::vector<std::string> nickName;
  std::string privateTableCode;
  bool isPrivateTable = false;
  std::vector<std::string> kickeduser;  // kept as it was when an "Info" does not carry it
  bool isTournament = false;
  std::vector<int> tournamentPoints;

  void Fill(const protocol::ParamObject& data);
};

// "TurnStatus": whose turn it is and how much of it is used.
struct LoadPlayerTurn {
  std::string playerName;
  double turnTimer = 0;
  double turnCounter = 0;
  bool diceActive = false;
  void Fill(const protocol::ParamObject& data);
};

// "DiceNumber": what a member rolled and which of its tokens may move.
struct LoadDiceNumber {
  std::string username;
  int diceNumber = 0;
  std::vector<int> playableToken;
  bool canPlay = false;
  void Fill(const protocol::ParamObject& data);
};

// "winner": the places of the finished match, aligned by index.
struct LoadWinData {
  std::vector<std::string> username;
  int totalPlayer = 0;
  std::vector<int> winnerCount;
  std::vector<int> colorIndex;
  void Fill(const protocol::ParamObject& data);
};

// "TurnMiss": a member's missed turns so far.
struct LoadMissCount {
  std::string username;
  int missCount = 0;
  bool kickUser = false;
  void Fill(const protocol::ParamObject& data);
};

// "CollectBoot": the entry fees were collected.
struct LoadCollectBoot {
  double collectBootAmount = 0;
  void Fill(const protocol::ParamObject& data);
};

// A quick-chat public message: msgType 1 or more is a text of the quick list, 0 or less an emoji.
struct MessageData {
  static constexpr int kText = 1;
  static constexpr int kEmoji = -1;
  int msgType = 0;
  int msgNumber = 0;
  void Map(JsonFields& f);

  // {"msgType":..,"msgNumber":..} in that order.
  std::string ToJson() const;
  // None when the text is not such an object.
  static std::optional<MessageData> Parse(const std::string& text);
};

// One "tokenData" entry, a JSON array of {"tokenId", "tokenPlace"}; anything else places no token.
Data ParseTokenData(const std::string& text);

// A tournament's time left as minutes (two digits at least) and seconds: 605 -> "10:05".
std::string FormatTournamentTime(int seconds);

}  // namespace ludo
