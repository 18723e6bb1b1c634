// Reading the match's commands into their records, and the JSON texts of token places and quick chat.
#include "client/match/match_records.h"

#include <cstdio>
#include <string>

#include "client/platform/log.h"
#include "protocol/match_names.h"

namespace ludo {
namespace {

namespace key = protocol::match::key;

std::vector<int> Ints(const protocol::ParamObject& data, const char* name) {
  const auto& values = data.GetIntArray(name);
  return {values.begin(), values.end()};
}

// A time or amount: the server sends doubles; a whole number sent as an int reads the same.
double Number(const protocol::ParamObject& data, const char* name) {
  if (auto d = data.TryGetDouble(name)) return *d;
  return data.GetInt(name);
}

}  // namespace

void LoadInfo::Fill(const protocol::ParamObject& data) {
  username = data.GetUtfStringArray(key::kUserName);
  isPlayer = data.GetBoolArray(key::kIsPlayer);
  seatIndex = Ints(data, key::kSeatIndex);
  totalPlayer = data.GetInt(key::kTotalPlayer);
  tokenData = data.GetUtfStringArray(key::kTokenData);
  missCount = Ints(data, key::kMissCount);
  nickName = data.GetUtfStringArray(key::kNickName);
  privateTableCode = data.GetUtfString(key::kPrivateCode);
  isPrivateTable = data.GetBool(key::kIsPrivate);
  if (data.ContainsKey(key::kKickedUser)) kickeduser = data.GetUtfStringArray(key::kKickedUser);
  isTournament = data.GetBool(key::kIsTournament);
  tournamentPoints = Ints(data, key::kTournamentPoints);
}

void LoadPlayerTurn::Fill(const protocol::ParamObject& data) {
  playerName = data.GetUtfString(key::kUserName);
  turnTimer = Number(data, key::kTurnTimer);
  turnCounter = Number(data, key::kCounter);
  diceActive = data.GetBool(key::kDiceActive);
}

void LoadDiceNumber::Fill(const protocol::ParamObject& data) {
  username = data.GetUtfString(key::kUserName);
  diceNumber = data.GetInt(key::kDiceNum);
  playableToken = Ints(data, key::kPlayableToken);
  canPlay = data.GetBool(key::kCanPlay);
}

void LoadWinData::Fill(const protocol::ParamObject& data) {
  username = data.GetUtfStringArray(key::kWinnerName);
  totalPlayer = data.GetInt(key::kTotalPlayer);
  winnerCount = Ints(data, key::kWinnerCount);
  colorIndex = Ints(data, key::kColorIndex);
}

void LoadMissCount::Fill(const protocol::ParamObject& data) {
  username = data.GetUtfString(key::kUserName);
  missCount = data.GetInt(key::kMissCount);
  kickUser = data.GetBool(key::kKickUser);
}

void LoadCollectBoot::Fill(const protocol::ParamObject& data) { collectBootAmount = Number(data, key::kAmount); }

void MessageData::Map(JsonFields& f) {
  f(key::kMsgType, msgType);
  f(key::kMsgNumber, msgNumber);
}

std::string MessageData::ToJson() const {
  // Written by hand: the JSON library's objects sort their keys, and the type comes first on the wire.
  return std::string("{\"") + key::kMsgType + "\":" + std::to_string(msgType) + ",\"" + key::kMsgNumber +
         "\":" + std::to_string(msgNumber) + "}";
}

std::optional<MessageData> MessageData::Parse(const std::string& text) {
  nlohmann::json json;
  if (!json_detail::ParseObject(text, json, "quick chat")) return std::nullopt;
  for (const char* name : {key::kMsgType, key::kMsgNumber})
    if (!json.contains(name) || !json[name].is_number_integer()) return std::nullopt;
  MessageData message;
  if (!FromJson(json, message, "quick chat")) return std::nullopt;
  return message;
}

Data ParseTokenData(const std::string& text) {
  // Read as the array it is (the same as reading {"Items": text}), so that no text can add keys of its own.
  Data data;
  const nlohmann::json items = nlohmann::json::parse(text, nullptr, false);
  if (items.is_array()) ReadJsonValue(items, data.Items);
  else Log("tokenData is not a JSON array; no token placed");
  return data;
}

std::string FormatTournamentTime(int seconds) {
  if (seconds < 0) seconds = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace ludo
