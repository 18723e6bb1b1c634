// Writing the match's user variables on the own user, and reading the server's step counts.
#include "client/match/match_reports.h"

#include <vector>

#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "protocol/match_names.h"

namespace ludo {
namespace {
namespace var = protocol::match::var;
}

// Sends the local member's match events to the server as variables of the own user, and reads a
// step count back from a user's variables. Each writer puts its variables into one update, because
// Tokens_Multiplayer::OnUserVariableUpdated accepts a move only when "user" and "Token" changed
// together.
void AnnounceMove(int tokenValue, const std::string& username) {
  SFS::UpdateUserVariable(std::vector<protocol::UserVariable>{{var::kToken, protocol::Value(tokenValue)},
                                                              {var::kUser, protocol::Value(username)}});
}

void ReportPosition(int tokenValue, int count, const std::string& username) {
  SFS::UpdateUserVariable(std::vector<protocol::UserVariable>{{var::kCount, protocol::Value(count)},
                                                              {var::kUserToken, protocol::Value(username)},
                                                              {var::kTokenValue, protocol::Value(tokenValue)}});
}

void ReportTurnOver(const std::string& username) {
  // SFSEventHandler::ShifTurn passes on whichever name made the move, so this check keeps a client
  // from ending another member's turn.
  if (username != UserData::username) return;
  SFS::UpdateUserVariable(std::vector<protocol::UserVariable>{{var::kTurnOver, protocol::Value(true)},
                                                              {var::kTurnOverPlayer, protocol::Value(username)}});
}

std::optional<int> StepsOf(const gameclient::User& user, int tokenNumber) {
  if (tokenNumber < 0 || tokenNumber >= static_cast<int>(var::kSteps.size())) return std::nullopt;
  // The range check has to come first, because the number is used directly as an index into
  // kSteps.
  const protocol::Value* steps = user.GetVariable(var::kSteps[tokenNumber]);
  if (steps == nullptr) return std::nullopt;
  // A variable of another type gives no count here, where std::get would throw.
  if (const auto* n = std::get_if<std::int32_t>(steps)) return *n;
  return std::nullopt;
}

}  // namespace ludo
