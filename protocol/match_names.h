// The names of the online match as both sides spell them: zones, commands, parameter keys, user variables.
#pragma once

#include <array>

namespace ludo::protocol::match {

// ---- Zones ----
inline constexpr const char* kGameZone = "TavloLudoZone";
inline constexpr const char* kComputerZone = "BasicExamples";

// ---- Commands a client sends ----
inline constexpr const char* kJoinTable = "JoinTable";
inline constexpr const char* kJoinPrivateTable = "JoinPrivateTable";
inline constexpr const char* kJoinTournament = "JoinTournament";
inline constexpr const char* kGetTournament = "GetTournament";  // answer: data, one tournament JSON per element
inline constexpr const char* kDiceNumber = "DiceNumber";  // also the server's answer to every member
inline constexpr const char* kCut = "Cut";
inline constexpr const char* kGetInfo = "getInfo";
inline constexpr const char* kPing = "ping";

// ---- Commands the server sends in the match room ----
inline constexpr const char* kInfo = "Info";
inline constexpr const char* kTurnStatus = "TurnStatus";
inline constexpr const char* kWinner = "winner";
inline constexpr const char* kPlayCom = "PlayCom";
inline constexpr const char* kWaitCounter = "WaitCounter";
inline constexpr const char* kGameFail = "GameFail";
inline constexpr const char* kTurnMiss = "TurnMiss";
inline constexpr const char* kWinnerFail = "WinnerFail";
inline constexpr const char* kBootPlayer = "BootPlayer";
inline constexpr const char* kCollectBoot = "CollectBoot";
inline constexpr const char* kTournamentTimer = "TournamentTimer";

// ---- Keys ----
namespace key {
// Common to answers.
inline constexpr const char* kStatus = "status";
inline constexpr const char* kMessage = "message";
// "JoinTable" request and answer.
inline constexpr const char* kTotalPlayer = "totalPlayer";  // also in "Info" and "winner"
inline constexpr const char* kEntryFee = "entryFee";
inline constexpr const char* kIsPrivate = "isPrivate";  // also in "Info"
inline constexpr const char* kVersion = "version";
inline constexpr const char* kCommission = "commission";
inline constexpr const char* kTableId = "tableId";
inline constexpr const char* kGameName = "gamename";
// "Info".
inline constexpr const char* kUserName = "username";  // also in "TurnStatus", "DiceNumber", "TurnMiss"
inline constexpr const char* kIsPlayer = "isPlayer";
inline constexpr const char* kSeatIndex = "seatIndex";
inline constexpr const char* kTokenData = "tokenData";
inline constexpr const char* kMissCount = "missCount";  // also in "TurnMiss"
inline constexpr const char* kNickName = "nickName";
inline constexpr const char* kPrivateCode = "code";
inline constexpr const char* kKickedUser = "kickeduser";
inline constexpr const char* kIsTournament = "isTournament";
inline constexpr const char* kTournamentPoints = "TournamentPoints";
// "TurnStatus".
inline constexpr const char* kTurnTimer = "turnTimer";
inline constexpr const char* kCounter = "counter";
inline constexpr const char* kDiceActive = "diceActive";
// "DiceNumber".
inline constexpr const char* kDiceNum = "DiceNum";
inline constexpr const char* kPlayableToken = "plableToken";
inline constexpr const char* kCanPlay = "canPlay";
// "winner".
inline constexpr const char* kWinnerName = "winnerName";
inline constexpr const char* kWinnerCount = "winnerCount";
inline constexpr const char* kColorIndex = "colorIndex";
// "TurnMiss".
inline constexpr const char* kKickUser = "kickUser";
// "CollectBoot".
inline constexpr const char* kAmount = "amount";
// "WaitCounter".
inline constexpr const char* kCount = "Count";
// "TournamentTimer".
inline constexpr const char* kTime = "time";
// "GetTournament" answer and "JoinTournament" request.
inline constexpr const char* kTournaments = "data";  // utf string array: one tournament JSON object each
inline constexpr const char* kTournamentKey = "n";   // the tournament's key; its answer's "s" and "m" in lobby_names.h
// "Cut".
inline constexpr const char* kOtherTokenIndex = "otherTokenIndex";
inline constexpr const char* kOtherPlayerName = "otherPlayerName";
// The JSON of one token in a "tokenData" entry, and of a quick-chat public message.
inline constexpr const char* kTokenId = "tokenId";
inline constexpr const char* kTokenPlace = "tokenPlace";
inline constexpr const char* kMsgType = "msgType";
inline constexpr const char* kMsgNumber = "msgNumber";
}  // namespace key

// ---- User variables ----
namespace var {
// Set by the lobby before a match.
inline constexpr const char* kColor = "color";  // int: RED 1, BLUE 2, GREEN 3, YELLOW 4 (also a result's colorIndex)
inline constexpr const char* kNickname = "nickname";
inline constexpr const char* kProfile = "profile";
// A chosen move: the token number and the mover's name.
inline constexpr const char* kToken = "Token";
inline constexpr const char* kUser = "user";
// A move animated: the token's new place, its owner and its number.
inline constexpr const char* kCount = "count";
inline constexpr const char* kUserToken = "userToken";
inline constexpr const char* kTokenValue = "TokenValue";
// The end of a turn.
inline constexpr const char* kTurnOver = "turnOver";
inline constexpr const char* kTurnOverPlayer = "turnOverPlayer";
// The steps each token of a user moves with the current roll; only the server writes them.
inline constexpr std::array<const char*, 4> kSteps = {"0", "1", "2", "3"};
}  // namespace var

}  // namespace ludo::protocol::match
