// The names of the account, lobby and bench exchanges as both sides spell them: commands and parameter keys.
#pragma once

#include "protocol/match_names.h"

namespace ludo::protocol::lobby {

// ---- Account commands a guest may send ----
inline constexpr const char* kSignUp = "SignUp";        // answer: status, message, userData, versionError
inline constexpr const char* kLogin = "Login";          // answer: status, message, data, versionError
inline constexpr const char* kVerifyOtp = "VerifyOtp";  // answer: status, message, data, sessionToken
using match::kPing;                                     // keep-alive of every screen; no answer

// ---- Member commands ----
inline constexpr const char* kEndSession = "EndSession";        // revokes the session token; status, message
inline constexpr const char* kGetUserDetail = "GetUserDetail";  // answer: userData, a member record JSON object
inline constexpr const char* kGetRewards = "GetRewards";        // the daily reward; status, message
inline constexpr const char* kLeaderBoard = "LeaderBoard";      // answer: user, one member record JSON per row
inline constexpr const char* kSupport = "Support";              // a support query; status, message
using match::kJoinTournament;                                   // the lobby reads its answer's "s" and "m"

// ---- Bench commands of the load generator ----
inline constexpr const char* kEcho = "echo";  // answers with its parameters; also a public message
inline constexpr const char* kBenchMember = "BenchMember";
inline constexpr const char* kBenchRoom = "BenchRoom";
inline constexpr const char* kBenchWhoAmI = "BenchWhoAmI";

// ---- Keys ----
namespace key {
// Common to answers.
using match::key::kMessage;
using match::key::kStatus;
// "SignUp", "Login", "VerifyOtp" requests.
using match::key::kUserName;
using match::key::kVersion;  // the app's version text; an old client is answered versionError
inline constexpr const char* kPassword = "password";
inline constexpr const char* kName = "name";  // also the bench user's name and the bench room's name
inline constexpr const char* kEmail = "email";
inline constexpr const char* kDeviceType = "deviceType";
inline constexpr const char* kDeviceId = "deviceId";
inline constexpr const char* kOtp = "otp";
inline constexpr const char* kSponsor = "sponsor";  // "SignUp", optional: the sponsor's user name
// Their answers.
inline constexpr const char* kVersionError = "versionError";
inline constexpr const char* kSessionToken = "sessionToken";
inline constexpr const char* kUserData = "userData";     // the member record of "SignUp" and "GetUserDetail"
inline constexpr const char* kLoginData = "data";        // the member record of "Login" and "VerifyOtp"
inline constexpr const char* kLeaderBoardRows = "user";  // "LeaderBoard"
inline constexpr const char* kQuery = "query";           // "Support"
inline constexpr const char* kAccepted = "s";            // "JoinTournament"
inline constexpr const char* kRefusalText = "m";         // "JoinTournament"
// A refusal by the server itself (unknown command, no access, busy) adds these to "status" and "message".
inline constexpr const char* kDbResult = "dbResult";    // false: the request failed; a pending request's failure
inline constexpr const char* kErrorCode = "errorCode";  // int: the protocol's ErrorCode
// Bench commands.
inline constexpr const char* kSeq = "seq";
inline constexpr const char* kJoin = "join";
inline constexpr const char* kRoomId = "roomId";
using match::key::kAmount;  // "BenchMember": the balance of a funded bench account
}  // namespace key

}  // namespace ludo::protocol::lobby
